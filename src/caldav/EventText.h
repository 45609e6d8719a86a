#pragma once

#include "schedule/ScheduleEntry.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One entry as the iCalendar text of one event on the server, and an event's
// text as the entries it stands for, both through the iCalendar mapping
// (IcsExport, IcsImport) so that the server holds what an export would give.
namespace EventText {

// The entry as a VCALENDAR of one VEVENT with this UID; empty when the entry
// falls on no day (such an entry is kept for this program only).
QByteArray fromEntry(const ScheduleEntry &entry, const QString &uid);

struct Reading
{
    bool held = false; // the entries stand for the event
    QList<ScheduleEntry> entries;
    QString label; // how the event is named to the user
    QString why;   // what kept it out, when not held
};

Reading toEntries(const QByteArray &ics);

// Two entries are the same when everything Cal.ini holds of them is.
bool sameEntry(const ScheduleEntry &a, const ScheduleEntry &b);
// A key that two entries share exactly when sameEntry takes them as the
// same, for finding an entry among many by hash.
QString sameEntryKey(const ScheduleEntry &entry);

// The UID of the text's event; empty when it has none.
QString uidOf(const QByteArray &ics);

} // namespace EventText
