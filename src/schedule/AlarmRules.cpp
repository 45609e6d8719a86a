/*
 * Decides when an alarm is due in two ways that have to agree: isAlarmDue looks at the entry
 * itself, while dueMoment boils it down to one number to compare with momentOf(now). A change to
 * the rule in one needs the same change in the other. alarmTitle words the message from the same
 * key and alarm text.
 */
#include "schedule/AlarmRules.h"

#include "schedule/AlarmText.h"
#include "schedule/DateRules.h"

using namespace Qt::StringLiterals;

namespace AlarmRules {

bool isAlarmDue(const ScheduleEntry &entry, const QDateTime &now)
{
    if (entry.alarm.isEmpty() || entry.dateKey.isEmpty() || entry.keptAsRead)
        return false;
    const std::optional<QDate> date = entry.dateKey.date();
    if (!date)
        return false;
    const QDate today = now.date();
    if (*date < today)
        return true;
    if (*date > today)
        return false;
    const std::optional<QTime> time = AlarmText::readTime(entry.alarm);
    if (!time)
        return true;
    const QTime current = now.time();
    return *time <= QTime(current.hour(), current.minute());
}

namespace {

constexpr Moment MinutesPerDay = 24 * 60;

// Days are 1440 apart and minuteOfDay stays below that, so moments sort by date first and then by
// time; 9:05 adds 545.
Moment momentOf(const QDate &date, int minuteOfDay)
{
    return date.toJulianDay() * MinutesPerDay + minuteOfDay;
}

} // namespace

Moment dueMoment(const ScheduleEntry &entry)
{
    if (entry.alarm.isEmpty() || entry.dateKey.isEmpty() || entry.keptAsRead)
        return NeverDue;
    // Asked only after the tests above, so a recurring entry without an alarm is NeverDue rather
    // than AskEachTime.
    if (entry.everyYear || entry.everyMonth || entry.weekNumber != 0)
        return AskEachTime;
    const std::optional<QDate> date = entry.dateKey.date();
    if (!date || !date->isValid())
        return NeverDue;
    // Unreadable: due from 0:00 of its day, as isAlarmDue has it.
    const std::optional<QTime> time = AlarmText::readTime(entry.alarm);
    return momentOf(*date, time ? time->hour() * 60 + time->minute() : 0);
}

Moment momentOf(const QDateTime &now)
{
    const QDate today = now.date();
    // Only AskEachTime entries still pass the comparison then, and isAlarmDue turns them down,
    // because a valid date lies after an invalid one.
    if (!today.isValid())
        return AskEachTime;
    const QTime current = now.time();
    return momentOf(today, current.hour() * 60 + current.minute());
}

QString alarmTitle(const ScheduleEntry &entry)
{
    QString title = u"アラーム - '"_s;
    if (const std::optional<QDate> date = entry.dateKey.date()) {
        // The year keeps two digits, month and day are not padded: 2005/5/3 becomes 05年5月3日.
        title += QString::number(date->year() % 100).rightJustified(2, u'0') + u"年"_s +
                 QString::number(date->month()) + u"月"_s + QString::number(date->day()) + u"日 "_s;
    } else {
        title += entry.dateKey.text() + u' ';
    }
    if (const std::optional<QTime> time = AlarmText::readTime(entry.alarm)) {
        title += QString::number(time->hour()) + u"時"_s +
                 QString::number(time->minute()).rightJustified(2, u'0') + u"分"_s;
    } else {
        title += entry.alarm;
    }
    return title;
}

} // namespace AlarmRules
