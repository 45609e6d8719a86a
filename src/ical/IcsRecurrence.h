#pragma once

#include "ical/RecurrencePattern.h"

#include <QByteArray>
#include <QDate>
#include <QList>
#include <QString>

#include <optional>

// Recurrence patterns as RFC 5545 rules (RRULE values), both ways, through
// libical's reading of the rule.
namespace IcsRecurrence {

// The RRULE value of a recurring pattern; empty for Once. Every month of one
// year ends with UNTIL at the year's last day. DTSTART is the pattern's
// firstDay(), which the rule reproduces from there on:
//   every year on a date         FREQ=YEARLY;BYMONTH=m;BYMONTHDAY=d
//   every year, n-th weekday     FREQ=YEARLY;BYMONTH=m;BYDAY=nWD
//   every month on a day         FREQ=MONTHLY;BYMONTHDAY=d
//   every month, n-th weekday    FREQ=MONTHLY;BYDAY=nWD
// RFC 5545 skips dates that do not exist (the 31st of a 30-day month, 29
// February of a common year), as the calendar does.
QByteArray ruleText(const RecurrencePattern &pattern);

struct Reading
{
    QList<RecurrencePattern> patterns; // one per listed month, day or weekday
    QString whyNot;                    // set when no pattern gives the rule's days
};

// The patterns that an event starting on the given (local) date with this
// rule stands for. Refused, with the reason, for what the table cannot hold:
// weekly and daily rules, intervals, COUNT, UNTIL other than one year's
// months, the fifth or last weekday, days counted from a month's end, and a
// start that is no occurrence of the rule (RFC 5545 counts it all the same).
Reading patternsOf(const QDate &start, const QByteArray &ruleText);

// How many days a rule of consecutive days lasts from its start: FREQ=DAILY
// with COUNT or UNTIL and nothing else, as one event over several days is
// also written. Nothing when the rule is not such a run; 0 when it ends
// before it starts.
std::optional<qint64> dailyRunDays(const QDate &start, const QByteArray &ruleText);

} // namespace IcsRecurrence
