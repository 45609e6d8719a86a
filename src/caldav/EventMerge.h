#pragma once

#include "schedule/ScheduleEntry.h"

#include <QByteArray>

// An entry edited here, written over the server's text of its event: only
// what the entry holds and changed is replaced (the text, the colour, the
// date or rule, the alarm), and every other property the server had stays
// (the time of day, LOCATION, attendees, other alarms, others' X-properties).
namespace EventMerge {

// server: the server's VCALENDAR; edited: the edited entry's own text of the
// event (EventText::fromEntry) with the same UID. Empty when the server's
// text holds no event.
QByteArray merge(const QByteArray &server, const QByteArray &edited, const ScheduleEntry &before,
                 const ScheduleEntry &after);

} // namespace EventMerge
