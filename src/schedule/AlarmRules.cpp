#include "schedule/AlarmRules.h"

#include "schedule/DateRules.h"

using namespace Qt::StringLiterals;

namespace AlarmRules {

namespace {

// One or more ASCII digits; at most nine so the number cannot overflow.
std::optional<int> readDigits(QStringView text)
{
    if (text.isEmpty() || text.size() > 9)
        return std::nullopt;
    int value = 0;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
        value = value * 10 + (c.unicode() - u'0');
    }
    return value;
}

} // namespace

std::optional<QTime> parseAlarmTime(const QString &alarm)
{
    const qsizetype colon = alarm.indexOf(u':');
    if (colon < 0)
        return std::nullopt;
    const std::optional<int> hours = readDigits(QStringView(alarm).left(colon));
    const std::optional<int> minutes = readDigits(QStringView(alarm).mid(colon + 1));
    if (!hours || !minutes || *hours > 23 || *minutes > 59)
        return std::nullopt;
    return QTime(*hours, *minutes);
}

bool isAlarmDue(const ScheduleEntry &entry, const QDateTime &now)
{
    if (entry.alarm.isEmpty() || entry.dateKey.isEmpty() || entry.keptAsRead)
        return false;
    const std::optional<QDate> date = DateRules::readDate(entry.dateKey);
    if (!date)
        return false;
    const QDate today = now.date();
    if (*date < today)
        return true;
    if (*date > today)
        return false;
    const std::optional<QTime> time = parseAlarmTime(entry.alarm);
    if (!time)
        return true;
    const QTime current = now.time();
    return *time <= QTime(current.hour(), current.minute());
}

QString alarmTitle(const ScheduleEntry &entry)
{
    QString title = u"アラーム - '"_s;
    if (const std::optional<QDate> date = DateRules::readDate(entry.dateKey)) {
        title += QString::number(date->year() % 100).rightJustified(2, u'0') + u"年"_s +
                 QString::number(date->month()) + u"月"_s + QString::number(date->day()) + u"日 "_s;
    } else {
        title += entry.dateKey + u' ';
    }
    if (const std::optional<QTime> time = parseAlarmTime(entry.alarm)) {
        title += QString::number(time->hour()) + u"時"_s +
                 QString::number(time->minute()).rightJustified(2, u'0') + u"分"_s;
    } else {
        title += entry.alarm;
    }
    return title;
}

} // namespace AlarmRules
