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
ReadKey fromStored(const QString &storedKey, const QString &entryText);

// The stored form of an entry's key: "9999" for every recurring entry, "99"
// for the month of monthly entries, n plus a weekday code for n-th-weekday
// entries; month and day otherwise copied as text, so leading zeros survive.
QString toStored(const ScheduleEntry &entry);

} // namespace KeyForms
