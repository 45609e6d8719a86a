#pragma once

#include "schedule/ScheduleTable.h"

#include <QByteArray>
#include <QDateTime>

// The whole table as one iCalendar file (RFC 5545): one all-day VEVENT per
// entry, in table order, recurring entries with the rule of their kind
// (IcsRecurrence), the colour as RFC 7986 COLOR, the alarm of a one-date
// entry as a VALARM at its time of the entry's (first) day. This program's own X-
// properties (IcsNames) carry what the standard ones cannot, so that reading
// the file back gives the same table.
namespace IcsExport {

struct Result
{
    QByteArray bytes;       // UTF-8, CR LF lines folded at 75 octets
    int events = 0;         // entries written as events
    int unplaced = 0;       // entries that fall on no day: kept for this program only
    int alarmsNotTimes = 0; // alarms that are no time of day, not written
};

// stamp: the time of the export, for DTSTAMP. The table is not changed.
Result exportTable(const ScheduleTable &table, const QDateTime &stamp);

} // namespace IcsExport
