#pragma once

#include "schedule/ScheduleEntry.h"

#include <QString>

// Conversion between the key forms stored in Cal.ini ("9999/99/2tue") and the
// plain in-memory dates with flags.
namespace KeyForms {

struct ReadKey
{
    // The entry's fields after conversion; dateKey is empty when the record
    // is to be dropped (an empty key, or a fifth-week entry).
    ScheduleEntry entry;
    // Set when the record was dropped because it names a fifth week; then
    // fifthWeekMessage holds the text to show the user.
    bool droppedFifthWeek = false;
    QString fifthWeekMessage;
};

// Converts a key as read from the file. The entry's text is needed for the
// fifth-week message only.
//
// A key is recognised only when every part is exactly what a stored form
// allows: a year of four digits, "/", a month of one or two digits or "99",
// "/", and a day of one or two digits or a week digit 1 to 4 followed by one
// of the seven weekday codes. Nothing is trimmed, signed or shortened.
// - A week digit of 5 or more with a weekday code is an old fifth-week entry:
//   the record is dropped with its message.
// - Any other key is kept exactly as read (keptAsRead): it names no date, so
//   it is never shown nor rung, and the save writes it back unchanged. So
//   reading what was written always gives the same table, whatever the file
//   held, and a damaged key never turns into another kind of entry.
ReadKey fromStored(QStringView storedKey, QStringView entryText);

// The stored form of an entry's key: "9999" for every recurring entry, "99"
// for the month of monthly entries, n plus a weekday code for n-th-weekday
// entries; otherwise the year, month and day copied as text, so leading zeros
// survive (a year the program wrote with fewer than four digits gets them).
// A key kept as read is returned as it is.
QString toStored(const ScheduleEntry &entry);

// The longest stored key writeStored can give.
inline constexpr qsizetype MaxWrittenKey = 40;

// The stored form of a plain key (three digit parts, DateKey::isPlain),
// which is ASCII, written into out (MaxWrittenKey characters); returns its
// length. Any other key gives -1 and nothing is written: toStored has it.
qsizetype writeStored(const ScheduleEntry &entry, char *out);

} // namespace KeyForms
