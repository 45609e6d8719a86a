/*
 * Ties one calendar date to the five tabs: it captions them, decides which schedule entries belong
 * to which tab, and builds new entries. The constructor derives the weekday and week number once,
 * and the later tests compare entries with these stored values. An entry goes through occurrence()
 * first, and the key of the resolved copy is read back as a date. The repeat flags that newEntry()
 * sets are the ones tabOf() and matchesTab() look for.
 */
#include "editor/EditedDate.h"

#include "schedule/DateRules.h"
#include "schedule/MonthResolver.h"

#include <QDate>

#include <optional>

using namespace Qt::StringLiterals;

EditedDate::EditedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // An impossible date such as 30 February leaves all fields at 0, and isValid() then answers
    // false because the weekday is 0.
    if (!date.isValid())
        return;
    m_year = year;
    m_month = month;
    m_day = day;
    m_weekday = DateRules::weekdayNumber(date);
    m_week = DateRules::weekNumberOfDay(day);
}

QString EditedDate::text() const
{
    return DateRules::dateText(m_year, m_month, m_day);
}

QString EditedDate::monthText() const
{
    return DateRules::monthText(m_year, m_month);
}

QString EditedDate::caption(int tab) const
{
    const QString y = QString::number(m_year);
    const QString m = QString::number(m_month);
    const QString d = QString::number(m_day);
    const QString n = QString::number(m_week);
    const QString w = DateRules::weekdayCharacter(m_weekday);
    switch (tab) {
    case 1:
        return y + u"年"_s + m + u"月"_s + d + u"日("_s + w + u')';
    case 2:
        return u"毎年"_s + m + u"月"_s + d + u"日"_s;
    case 3:
        return u"毎年"_s + m + u"月第"_s + n + w + u"曜日"_s;
    case 4:
        return u"毎月"_s + d + u"日"_s;
    case 5:
        return u"毎月第"_s + n + w + u"曜日"_s;
    default:
        return QString();
    }
}

bool EditedDate::refusesTab(int tab) const
{
    return (tab == 3 || tab == 5) && m_week > 4;
}

ScheduleEntry EditedDate::occurrence(const ScheduleEntry &entry) const
{
    ScheduleEntry copy = entry;
    MonthResolver::resolveEntry(copy, m_year, m_month);
    return copy;
}

bool EditedDate::isKeyOf(const ScheduleEntry &entry) const
{
    if (entry.isFree() || !isValid())
        return false;
    const std::optional<QDate> key = DateRules::readDate(occurrence(entry).dateKey);
    return key && *key == QDate(m_year, m_month, m_day);
}

int EditedDate::tabOf(const ScheduleEntry &entry) const
{
    if (!isKeyOf(entry))
        return 0;
    // The two flags choose between tab 1, the yearly pair and the monthly pair; within a pair,
    // week number 0 means the fixed day and any other the n-th weekday.
    if (!entry.everyYear && !entry.everyMonth)
        return 1;
    if (!entry.everyYear)
        return 0; // monthly without yearly is no kind the program writes
    if (!entry.everyMonth)
        return entry.weekNumber == 0 ? 2 : 3;
    return entry.weekNumber == 0 ? 4 : 5;
}

bool EditedDate::matchesTab(const ScheduleEntry &entry, int tab) const
{
    if (entry.isFree() || !isValid())
        return false;
    const std::optional<QDate> key = DateRules::readDate(occurrence(entry).dateKey);
    if (!key)
        return false;
    const bool sameMonthDay = key->month() == m_month && key->day() == m_day;
    const bool sameWeekday = entry.weekNumber == m_week && entry.weekdayNumber == m_weekday;
    switch (tab) {
    case 1:
        return !entry.everyYear && !entry.everyMonth && *key == QDate(m_year, m_month, m_day);
    case 2:
        return entry.everyYear && !entry.everyMonth && entry.weekNumber == 0 && sameMonthDay;
    // The key's day is not compared here, only its month: week and weekday take its place. Tab 5
    // compares the day as well.
    case 3:
        return entry.weekNumber > 0 && entry.everyYear && !entry.everyMonth && key->month() == m_month &&
               sameWeekday;
    case 4:
        return entry.everyMonth && entry.everyYear && entry.weekNumber == 0 && sameMonthDay;
    case 5:
        return entry.everyMonth && entry.everyYear && entry.weekNumber > 0 && sameMonthDay && sameWeekday;
    default:
        return false;
    }
}

ScheduleEntry EditedDate::newEntry(int tab, const QString &text, int colorNumber, const QString &alarm) const
{
    ScheduleEntry entry;
    entry.dateKey = this->text();
    entry.text = text;
    entry.colorNumber = colorNumber;
    // Tabs 2 and 3 get the yearly flag alone, tabs 4 and 5 both flags, because tabOf() gives no
    // tab to a monthly entry without the yearly flag.
    entry.everyYear = tab >= 2;
    entry.everyMonth = tab >= 4;
    if (tab == 3 || tab == 5) {
        entry.weekNumber = m_week;
        entry.weekdayNumber = m_weekday;
    }
    if (tab == 1)
        entry.alarm = alarm;
    return entry;
}
