#pragma once

#include <libical/ical.h>

#include <QDate>
#include <QDateTime>
#include <QString>

#include <optional>

// Times of an iCalendar file in the program's local time.
namespace IcsTime {

struct Moment
{
    bool valid = false;
    bool allDay = false; // a DATE value: a day, in no time zone
    // Local wall-clock time, held in a UTC QDateTime so that adding a
    // trigger's duration or a day is plain arithmetic on the clock (and no
    // call into the system's zone rules per event): midnight of the day for
    // an all-day value.
    QDateTime local;
    QString unknownZone; // a TZID that neither the file nor the system knows
};

// A DTSTART, DTEND or trigger value: DATE values are days wherever the user
// is; UTC and zoned times are converted to local time through the file's
// VTIMEZONE or the system's zone database; floating times are local already,
// and so are times of an unknown zone (with unknownZone set).
Moment localMoment(const icaltimetype &time, const char *tzid);

// A DURATION value in seconds: a sign, then "P" with weeks ("P2W"), or days
// and a time of hours, minutes and seconds ("P1DT2H3M4S", "PT15M"), in any
// case. Seconds alone without the "T" ("-P300S") are read too, as some
// programs write reminders so. Nothing for anything else.
std::optional<qint64> durationSeconds(QByteArrayView value);

} // namespace IcsTime
