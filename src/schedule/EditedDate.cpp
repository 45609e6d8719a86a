/*
 * Turns one calendar date into captions, matching rules and new entries for the five kinds. The
 * constructor derives the weekday and week number once, and the captions, rules and new entries
 * read those stored values. Comparing with an entry goes through occurrence(), which resolves a
 * copy of its key for this month first. kindOf() then reads the kind from the entry's flags, while
 * matches() tests one given kind against both the flags and the resolved date.
 */
#include "schedule/EditedDate.h"

#include "schedule/DateRules.h"
#include "schedule/MonthResolver.h"

#include <QDate>

#include <optional>

using namespace Qt::StringLiterals;

EditedDate::EditedDate(int year, int month, int day)
{
    const QDate date(year, month, day);
    // Returning here leaves every member at 0, and the zero weekday is what isValid() tests.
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

QString EditedDate::caption(EntryKind kind) const
{
    const QString y = QString::number(m_year);
    const QString m = QString::number(m_month);
    const QString d = QString::number(m_day);
    const QString n = QString::number(m_week);
    const QString w = DateRules::weekdayCharacter(m_weekday);
    switch (kind) {
    case EntryKind::OneDate:
        return y + u"年"_s + m + u"月"_s + d + u"日("_s + w + u')';
    case EntryKind::EveryYearDate:
        return u"毎年"_s + m + u"月"_s + d + u"日"_s;
    case EntryKind::EveryYearNthWeekday:
        return u"毎年"_s + m + u"月第"_s + n + w + u"曜日"_s;
    case EntryKind::EveryMonthDay:
        return u"毎月"_s + d + u"日"_s;
    case EntryKind::EveryMonthNthWeekday:
        return u"毎月第"_s + n + w + u"曜日"_s;
    }
    return QString();
}

bool EditedDate::refuses(EntryKind kind) const
{
    // Day 29 gives (29 - 1) / 7 + 1 = 5, so it is refused for both weekday kinds, while day 28
    // gives 4 and is accepted.
    return isNthWeekday(kind) && m_week > 4;
}

std::optional<QDate> EditedDate::occurrence(const ScheduleEntry &entry) const
{
    DateKey key = entry.dateKey;
    MonthResolver::resolveKey(key, entry, m_year, m_month);
    return key.date();
}

bool EditedDate::isKeyOf(const ScheduleEntry &entry) const
{
    // An invalid date has year and month 0, so it is turned away before occurrence() would resolve
    // for them.
    if (entry.isFree() || !isValid())
        return false;
    const std::optional<QDate> key = occurrence(entry);
    return key && *key == QDate(m_year, m_month, m_day);
}

std::optional<EntryKind> EditedDate::kindOf(const ScheduleEntry &entry) const
{
    if (!isKeyOf(entry))
        return std::nullopt;
    return entryKindOf(entry);
}

bool EditedDate::matches(const ScheduleEntry &entry, EntryKind kind) const
{
    if (entry.isFree() || !isValid())
        return false;
    const std::optional<QDate> key = occurrence(entry);
    if (!key)
        return false;
    const bool sameMonthDay = key->month() == m_month && key->day() == m_day;
    // A valid date has week 1 to 5, so an entry with week number 0 never passes this test.
    const bool sameWeekday = entry.weekNumber == m_week && entry.weekdayNumber == m_weekday;
    switch (kind) {
    case EntryKind::OneDate:
        return !entry.everyYear && !entry.everyMonth && *key == QDate(m_year, m_month, m_day);
    case EntryKind::EveryYearDate:
        return entry.everyYear && !entry.everyMonth && entry.weekNumber == 0 && sameMonthDay;
    case EntryKind::EveryYearNthWeekday:
        // Just the month is taken from the resolved key; the week and weekday pair settles the
        // day, as week 2 and weekday 1 do for 2024/5/12.
        return entry.weekNumber > 0 && entry.everyYear && !entry.everyMonth && key->month() == m_month &&
               sameWeekday;
    case EntryKind::EveryMonthDay:
        // Monthly kinds need both flags, as newEntry() sets them; an entry with everyMonth alone
        // matches no kind.
        return entry.everyMonth && entry.everyYear && entry.weekNumber == 0 && sameMonthDay;
    case EntryKind::EveryMonthNthWeekday:
        return entry.everyMonth && entry.everyYear && entry.weekNumber > 0 && sameMonthDay && sameWeekday;
    }
    return false;
}

ScheduleEntry EditedDate::newEntry(EntryKind kind, const QString &text, int colorNumber,
                                   const QString &alarm) const
{
    ScheduleEntry entry;
    // The parameter named text hides the method, hence this->.
    entry.dateKey = this->text();
    entry.text = text;
    entry.colorNumber = colorNumber;
    // This is true for the monthly kinds too, because entryKindOf() gives no kind to an entry that
    // is monthly without being yearly.
    entry.everyYear = kind != EntryKind::OneDate;
    entry.everyMonth = kind == EntryKind::EveryMonthDay || kind == EntryKind::EveryMonthNthWeekday;
    if (isNthWeekday(kind)) {
        entry.weekNumber = m_week;
        entry.weekdayNumber = m_weekday;
    }
    if (kind == EntryKind::OneDate)
        entry.alarm = alarm;
    return entry;
}
