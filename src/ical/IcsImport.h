#pragma once

#include "schedule/ScheduleTable.h"

#include <QByteArray>
#include <QList>
#include <QString>

// Reading an iCalendar file (RFC 5545) into the table: the five kinds from
// their rules, single events (all-day or timed, converted to local time) as
// one-date entries, one per day for events of up to 31 days, the first
// VALARM as the alarm time. What the table cannot hold is never dropped in
// silence: it comes back as omissions, each with its reason.
namespace IcsImport {

struct Omission
{
    enum class Kind {
        NotTaken,    // the event (or item) added nothing
        PartialLoss, // the event was taken without this
    };
    QString what; // 「summary」（first day）, or the kind of item
    QString why;
    Kind kind = Kind::NotTaken;
};

struct Result
{
    bool ok = false;        // the bytes are an iCalendar file; otherwise nothing changed
    QString error;          // why not, for the user
    int added = 0;          // entries appended to the table
    int alreadyPresent = 0; // skipped: the table has one with the same key and text
    QList<Omission> omissions;
    bool readAsShiftJis = false; // the file was not UTF-8 but read cleanly as Shift_JIS

    qsizetype count(Omission::Kind kind) const;
};

// Appends the file's entries to the table, in file order, leaving out those
// whose key and text an entry already in the table has. Keys are compared
// part by part as numbers ("1999/07/04" is "1999/7/4"), so importing the
// same file twice adds nothing the second time.
Result importInto(ScheduleTable &table, const QByteArray &bytes);

} // namespace IcsImport
