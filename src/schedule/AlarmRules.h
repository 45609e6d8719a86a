#pragma once

#include "schedule/ScheduleEntry.h"

#include <QDateTime>
#include <QString>

#include <limits>

// When an entry's alarm is due, and the title of its message.
//
// Dates and times are compared as dates and times, not as two-digit-year
// texts, so an entry a century before today still counts as past.
//
// Policy for an alarm text that does not read as a time of day by
// AlarmText::readTime (the editor writes only readable ones, so it comes
// from a hand-edited file): it is due at once on its day or after, as if its
// time were 0:00, so it rings once and is emptied instead of lingering unseen.
namespace AlarmRules {

// Due when the alarm is set, the key names a date, and that date is before
// now's date, or it is now's date and the alarm's hh:mm is at or before now's
// hh:mm. A key that names no date is never due.
bool isAlarmDue(const ScheduleEntry &entry, const QDateTime &now);

// The same rule as one number per entry, so that a tick compares numbers and
// reads an entry only once it is due: a minute counted from the start of the
// Julian day count.
using Moment = qint64;
// An alarm that never rings while its entry stays as it is.
inline constexpr Moment NeverDue = std::numeric_limits<Moment>::max();
// Resolving a month rewrites a recurring entry's key in place (and an n-th
// weekday's day), so its due time moves without the table being told: such
// an entry has no moment of its own, and isAlarmDue is asked each time.
inline constexpr Moment AskEachTime = std::numeric_limits<Moment>::min();

// The first minute at which isAlarmDue holds for the entry, as long as its
// key and alarm stay as they are: isAlarmDue(entry, now) is then
// dueMoment(entry) <= momentOf(now). NeverDue or AskEachTime as above.
Moment dueMoment(const ScheduleEntry &entry);
// Now's date and hh:mm as a Moment; an invalid now comes before every
// moment but AskEachTime.
Moment momentOf(const QDateTime &now);

// "アラーム - 'yy年m月d日 h時mm分", e.g. key 1999/5/3 with alarm 9:5 gives
// "アラーム - '99年5月3日 9時05分". Parts that do not read are shown as
// written.
QString alarmTitle(const ScheduleEntry &entry);

} // namespace AlarmRules
