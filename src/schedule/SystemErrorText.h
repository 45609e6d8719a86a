#pragma once

#include <QString>

// What a failed system call says to the user: the error's own words in
// Japanese for those a user meets with files (a full disk, no permission, a
// read-only disk, ...), the system's own description for any other, and the
// error's name after it ("ディスクがいっぱいです（ENOSPC）"), so that no
// failure is ever told as an unknown one.
QString systemErrorText(int errorNumber);
