/*
 * Reads an entry's key and flags into a pattern, answers which days the pattern has, and writes it
 * back as a key. A pattern has at most one day in a month, and dayIn finds it; firstDay, lastDay
 * and fallsOn all rest on that. ofEntry checks the ranges of the fields a kind uses, and the later
 * steps rely on them, apart from the year, which storedKey checks again.
 */
#include "ical/RecurrencePattern.h"

#include "schedule/DateRules.h"
#include "schedule/KeyForms.h"

#include <QStringList>

using namespace Qt::StringLiterals;

namespace {

using Kind = RecurrencePattern::Kind;

bool inRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

// Year 1950 and 9999 are the stored marks of every-year entries.
bool isEveryYearMark(int year)
{
    return year == 1950 || year == 9999;
}

// Pads with zeros on the left, so year 33 becomes "0033".
QString fourDigits(int year)
{
    return u"%1"_s.arg(year, 4, 10, QLatin1Char('0'));
}

// The day the pattern gives in year/month, or 0 when it gives none.
int dayIn(const RecurrencePattern &p, int year, int month)
{
    const auto nthOrDay = [&p, year, month] {
        if (p.isNthWeekday())
            return DateRules::NthWeekdayOfMonth(year, month, p.week, p.weekday);
        // A day the month lacks gives 0, so the month is skipped, not moved to its last day: day
        // 31 has no occurrence in April.
        return p.day <= DateRules::daysInMonth(year, month) ? p.day : 0;
    };
    switch (p.kind) {
    case Kind::Once:
        return p.date.year() == year && p.date.month() == month ? p.date.day() : 0;
    case Kind::YearlyDate:
    case Kind::YearlyNthWeekday:
        return month == p.month ? nthOrDay() : 0;
    case Kind::MonthlyDay:
    case Kind::MonthlyNthWeekday:
        return nthOrDay();
    case Kind::MonthlyDayInYear:
    case Kind::MonthlyNthWeekdayInYear:
        return year == p.year ? nthOrDay() : 0;
    }
    return 0;
}

// The first occurrence in the months from year/month on, looking no further
// than a leap cycle (29 February every year: 1900 is no leap year).
QDate firstFrom(const RecurrencePattern &p, int year, int month)
{
    for (int i = 0; i < 12 * 9; ++i) {
        // Months are counted from 0 so that they carry into the year. From January 1900, i = 49
        // gives 1900 + 4 = 1904 and month 49 % 12 + 1 = 2, where 29 February is first found.
        const int y = year + (month - 1 + i) / 12;
        const int m = (month - 1 + i) % 12 + 1;
        if (const int d = dayIn(p, y, m))
            return QDate(y, m, d);
    }
    return {};
}

} // namespace

bool RecurrencePattern::isMonthly() const
{
    return kind == Kind::MonthlyDay || kind == Kind::MonthlyNthWeekday || kind == Kind::MonthlyDayInYear ||
           kind == Kind::MonthlyNthWeekdayInYear;
}

std::optional<RecurrencePattern> RecurrencePattern::ofEntry(const ScheduleEntry &entry)
{
    if (entry.isFree() || entry.keptAsRead)
        return std::nullopt;
    // The stored form, so that a key resolved for some month reads the same.
    const QStringList parts = KeyForms::toStored(entry).split(u'/');
    if (parts.size() != 3)
        return std::nullopt;
    // toInt gives 0 for a part that is not a number. The checks below refuse a 0 in those parts
    // that the chosen kind uses.
    const int year = parts[0].toInt();
    const int month = parts[1].toInt();
    const int day = parts[2].toInt(); // 0 for "2sun"

    // Fields the kind does not use must keep their defaults. operator== compares them all, so a
    // leftover value would make two patterns for the same days unequal.
    RecurrencePattern p;
    // A week number other than 0 selects the weekday form, and p.week then decides between the two
    // forms of each kind below. A fifth week is refused.
    if (entry.weekNumber != 0) {
        if (!inRange(entry.weekNumber, 1, 4) || !inRange(entry.weekdayNumber, 1, 7))
            return std::nullopt;
        p.week = entry.weekNumber;
        p.weekday = entry.weekdayNumber;
    } else {
        p.day = day;
    }

    // The flags are tested before the numbers are used, because the year and month parts may hold
    // marks such as 9999 and 99 instead of a date.
    if (entry.everyMonth) {
        if (entry.everyYear) {
            p.kind = p.week ? Kind::MonthlyNthWeekday : Kind::MonthlyDay;
        } else {
            p.kind = p.week ? Kind::MonthlyNthWeekdayInYear : Kind::MonthlyDayInYear;
            p.year = year;
            if (!inRange(year, 1, 9999))
                return std::nullopt;
        }
        // 31 is accepted although some months are shorter; dayIn leaves those months out.
        if (!p.week && !inRange(day, 1, 31))
            return std::nullopt;
        return p;
    }

    if (entry.everyYear) {
        p.kind = p.week ? Kind::YearlyNthWeekday : Kind::YearlyDate;
        p.month = month;
        // Checked against a leap year: 29 February shows in leap years.
        if (!inRange(month, 1, 12) || (!p.week && !inRange(day, 1, DateRules::daysInMonth(2000, month))))
            return std::nullopt;
        return p;
    }

    // One date, the n-th weekday of a month of one year among them.
    if (!inRange(year, 1, 9999) || !inRange(month, 1, 12))
        return std::nullopt;
    const int dayOfMonth = p.week ? DateRules::NthWeekdayOfMonth(year, month, p.week, p.weekday) : day;
    const QDate date(year, month, dayOfMonth);
    if (!date.isValid())
        return std::nullopt;
    // A fresh pattern is filled because p already holds a day or a week and weekday. Keeping those
    // would make "2024/5/2sun" differ from "2024/5/12".
    RecurrencePattern once;
    once.date = date;
    return once;
}

QDate RecurrencePattern::firstDay() const
{
    switch (kind) {
    case Kind::Once:
        return date;
    case Kind::MonthlyDayInYear:
    case Kind::MonthlyNthWeekdayInYear:
        // The search ends in January at once, since it has every day up to 31 and four of each
        // weekday.
        return firstFrom(*this, year, 1);
    default:
        return firstFrom(*this, origin().year(), origin().month());
    }
}

QDate RecurrencePattern::lastDay() const
{
    if (kind != Kind::MonthlyDayInYear && kind != Kind::MonthlyNthWeekdayInYear)
        return {};
    // Every day of month and n-th weekday exists in December.
    return QDate(year, 12, dayIn(*this, year, 12));
}

bool RecurrencePattern::fallsOn(const QDate &d) const
{
    // An invalid date has day 0, which is also dayIn's answer for no day, so the validity test
    // must come first.
    return d.isValid() && dayIn(*this, d.year(), d.month()) == d.day();
}

QString RecurrencePattern::storedKey(QString *whyNot) const
{
    // Gives the empty key that means refusal. The reason is stored only if the caller passed a
    // string for it, and that string is left untouched on success.
    const auto refuse = [whyNot](const QString &reason) {
        if (whyNot)
            *whyNot = reason;
        return QString();
    };
    const QString dayPart =
        isNthWeekday() ? QString::number(week) + DateRules::weekdayCode(weekday) : QString::number(day);
    switch (kind) {
    case Kind::Once:
        if (!date.isValid() || !inRange(date.year(), 1, 9999))
            return refuse(u"日付になりません"_s);
        // Written out, a single date in 1950 would look just like a yearly entry and come back as
        // one, so it is refused.
        if (isEveryYearMark(date.year()))
            return refuse(u"%1年の予定は Cal.ini では毎年の予定になってしまいます"_s.arg(date.year()));
        return fourDigits(date.year()) + u'/' + QString::number(date.month()) + u'/' +
               QString::number(date.day());
    case Kind::YearlyDate:
    case Kind::YearlyNthWeekday:
        // 9999 in the year's place stands for every year and 99 in the month's place for every
        // month: "9999/5/3" is yearly, "9999/99/15" monthly, and "2024/99/15" monthly within 2024.
        return u"9999/"_s + QString::number(month) + u'/' + dayPart;
    case Kind::MonthlyDay:
    case Kind::MonthlyNthWeekday:
        return u"9999/99/"_s + dayPart;
    case Kind::MonthlyDayInYear:
    case Kind::MonthlyNthWeekdayInYear:
        if (!inRange(year, 1, 9999))
            return refuse(u"日付になりません"_s);
        if (isEveryYearMark(year))
            return refuse(u"%1年だけの毎月の予定は Cal.ini では毎年の予定になってしまいます"_s.arg(year));
        return fourDigits(year) + u"/99/"_s + dayPart;
    }
    return refuse(u"日付になりません"_s);
}
