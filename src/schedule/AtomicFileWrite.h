#pragma once

#include <QByteArrayView>
#include <QString>

// Replaces a file's contents as a whole: the bytes go into a new file beside
// it, reach the disk, and only then take the old one's name, so a failure at
// any step (a full disk, a signal, a lost machine) leaves the previous file
// as it was and no half-written file beside it. A link is followed to the
// file it names, which keeps its permissions. Failures are told in the
// system's own words for the error (systemErrorText), never as an unknown
// one.
namespace AtomicFileWrite {

struct Result
{
    bool ok = false;
    QString error; // for the user, without the file's name
};

// Makes the folders up to and including path, as mkdir -p does.
Result makeFolders(const QString &path);

Result replace(const QString &path, QByteArrayView bytes);

} // namespace AtomicFileWrite
