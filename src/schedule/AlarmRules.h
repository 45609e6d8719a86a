#pragma once

#include "schedule/ScheduleEntry.h"

#include <QDateTime>
#include <QString>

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

// "アラーム - 'yy年m月d日 h時mm分", e.g. key 1999/5/3 with alarm 9:5 gives
// "アラーム - '99年5月3日 9時05分". Parts that do not read are shown as
// written.
QString alarmTitle(const ScheduleEntry &entry);

} // namespace AlarmRules
