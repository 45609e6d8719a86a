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
// Damaged keys, by policy:
// - A key that fits none of the stored forms (not three numeric parts, and
//   no day part made of a week digit 1 to 9 and three letters) is kept exactly
//   as read, with no recurrence. It names no date, so it is never shown nor
//   rung, and the save writes it back unchanged: nothing is lost.
// - An unknown three-letter weekday code leaves the weekday number 0. Such an
//   entry is never placed (no month has weekday 0) and is saved with the code
//   "???", which reads back as the same entry.
ReadKey fromStored(const QString &storedKey, const QString &entryText);

// The stored form of an entry's key: "9999" for every recurring entry, "99"
// for the month of monthly entries, n plus a weekday code for n-th-weekday
// entries; month and day otherwise copied as text, so leading zeros survive.
QString toStored(const ScheduleEntry &entry);

} // namespace KeyForms
