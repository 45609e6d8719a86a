#include "schedule/NationalHolidays.h"

#include <QVarLengthArray>

#include <algorithm>
#include <span>

namespace NationalHolidays {

namespace {

// How a rule finds its day in a given year.
enum class DayKind {
    Fixed,         // the same month and day every year
    NthMonday,     // the n-th Monday of the month (the "Monday" amendments of 1998 and 2001)
    SpringEquinox, // 春分日, by springEquinoxDay()
    AutumnEquinox, // 秋分日, by autumnEquinoxDay()
};

// One holiday as the law stood over a span of years. A holiday whose date
// the law changed has one rule per span, so each row reads like the law.
struct Rule
{
    int firstYear;
    int lastYear;
    int month;
    DayKind kind;
    int day; // day of the month for Fixed, n for NthMonday, unused for the equinoxes
    QString name;
};

std::span<const Rule> rules()
{
    using enum DayKind;
    static const Rule table[] = {
        {FirstYear, LastYear, 1, Fixed, 1, QStringLiteral("元日")},

        {FirstYear, 1999, 1, Fixed, 15, QStringLiteral("成人の日")},
        {2000, LastYear, 1, NthMonday, 2, QStringLiteral("成人の日")},

        // Added in 1966; the day was fixed by cabinet order that December, so
        // the first was 11 February 1967.
        {1967, LastYear, 2, Fixed, 11, QStringLiteral("建国記念の日")},

        {FirstYear, LastYear, 3, SpringEquinox, 0, QStringLiteral("春分の日")},

        // The emperor's birthday follows the reigning emperor; 2019 had none,
        // as the new emperor's birthday had passed before his accession.
        {FirstYear, 1988, 4, Fixed, 29, QStringLiteral("天皇誕生日")},
        {1989, 2018, 12, Fixed, 23, QStringLiteral("天皇誕生日")},
        {2020, LastYear, 2, Fixed, 23, QStringLiteral("天皇誕生日")},

        // 29 April kept as a holiday after 1989; renamed in 2007, when
        // みどりの日 moved to the 4 May gap between two holidays.
        {1989, 2006, 4, Fixed, 29, QStringLiteral("みどりの日")},
        {2007, LastYear, 4, Fixed, 29, QStringLiteral("昭和の日")},
        {2007, LastYear, 5, Fixed, 4, QStringLiteral("みどりの日")},

        {FirstYear, LastYear, 5, Fixed, 3, QStringLiteral("憲法記念日")},
        {FirstYear, LastYear, 5, Fixed, 5, QStringLiteral("こどもの日")},

        // 2020 and 2021: moved next to the opening and closing of the Tokyo
        // Olympic Games by their special measures law (and its postponement).
        {1996, 2002, 7, Fixed, 20, QStringLiteral("海の日")},
        {2003, 2019, 7, NthMonday, 3, QStringLiteral("海の日")},
        {2020, 2020, 7, Fixed, 23, QStringLiteral("海の日")},
        {2021, 2021, 7, Fixed, 22, QStringLiteral("海の日")},
        {2022, LastYear, 7, NthMonday, 3, QStringLiteral("海の日")},

        {2016, 2019, 8, Fixed, 11, QStringLiteral("山の日")},
        {2020, 2020, 8, Fixed, 10, QStringLiteral("山の日")},
        {2021, 2021, 8, Fixed, 8, QStringLiteral("山の日")},
        {2022, LastYear, 8, Fixed, 11, QStringLiteral("山の日")},

        {1966, 2002, 9, Fixed, 15, QStringLiteral("敬老の日")},
        {2003, LastYear, 9, NthMonday, 3, QStringLiteral("敬老の日")},

        {FirstYear, LastYear, 9, AutumnEquinox, 0, QStringLiteral("秋分の日")},

        // Renamed スポーツの日 from 2020; its 2020 and 2021 days were the
        // Olympic opening days.
        {1966, 1999, 10, Fixed, 10, QStringLiteral("体育の日")},
        {2000, 2019, 10, NthMonday, 2, QStringLiteral("体育の日")},
        {2020, 2020, 7, Fixed, 24, QStringLiteral("スポーツの日")},
        {2021, 2021, 7, Fixed, 23, QStringLiteral("スポーツの日")},
        {2022, LastYear, 10, NthMonday, 2, QStringLiteral("スポーツの日")},

        {FirstYear, LastYear, 11, Fixed, 3, QStringLiteral("文化の日")},
        {FirstYear, LastYear, 11, Fixed, 23, QStringLiteral("勤労感謝の日")},

        // Days off by one-off laws.
        {1959, 1959, 4, Fixed, 10, QStringLiteral("皇太子明仁親王の結婚の儀")},
        {1989, 1989, 2, Fixed, 24, QStringLiteral("昭和天皇の大喪の礼")},
        {1990, 1990, 11, Fixed, 12, QStringLiteral("即位礼正殿の儀")},
        {1993, 1993, 6, Fixed, 9, QStringLiteral("皇太子徳仁親王の結婚の儀")},
        {2019, 2019, 5, Fixed, 1, QStringLiteral("天皇の即位の日")},
        {2019, 2019, 10, Fixed, 22, QStringLiteral("即位礼正殿の儀の行われる日")},
    };
    return table;
}

// Substitute days ("振替休日"), by the amendment in force:
// - before 12 April 1973: none;
// - from 12 April 1973: a holiday on a Sunday makes the Monday a day off
//   (when the Monday is a holiday itself nothing more is given);
// - from 2007: the first day after it that is no holiday.
enum class SubstituteRule { None, NextDay, NextNonHoliday };

SubstituteRule substituteRule(const QDate &sunday)
{
    if (sunday.year() >= 2007)
        return SubstituteRule::NextNonHoliday;
    if (sunday >= QDate(1973, 4, 12))
        return SubstituteRule::NextDay;
    return SubstituteRule::None;
}

// Days between two holidays ("国民の休日"), from the amendment of 27 December
// 1985, Sundays and substitute days left out. The 2007 wording no longer
// names Sundays, but no Sunday lies between two holidays from 2007 to 2099,
// so one rule serves both. A substitute day stays a substitute day here, so
// each date appears once.
bool citizensHolidayApplies(const QDate &day)
{
    return day >= QDate(1985, 12, 27) && day.dayOfWeek() != Qt::Sunday;
}

// The usual approximation of the equinox day in Japan Standard Time, valid
// 1900 to 2099: the mean tropical year's drift less one day per leap year.
// The "/ 4" truncates toward zero, which for the years before 1983 is what
// the formula means.
int equinoxDay(int year, double base1900, double base1980)
{
    if (year < 1980)
        return int(base1900 + 0.242194 * (year - 1980) - (year - 1983) / 4);
    return int(base1980 + 0.242194 * (year - 1980) - (year - 1980) / 4);
}

int springEquinoxDay(int year)
{
    return equinoxDay(year, 20.8357, 20.8431);
}

int autumnEquinoxDay(int year)
{
    return equinoxDay(year, 23.2588, 23.2488);
}

QDate nthMonday(int year, int month, int n)
{
    const QDate first(year, month, 1);
    const int toMonday = (Qt::Monday + 7 - first.dayOfWeek()) % 7;
    return first.addDays(toMonday + 7 * (n - 1));
}

QDate dateOf(const Rule &rule, int year)
{
    switch (rule.kind) {
    case DayKind::Fixed:
        return QDate(year, rule.month, rule.day);
    case DayKind::NthMonday:
        return nthMonday(year, rule.month, rule.day);
    case DayKind::SpringEquinox:
        return QDate(year, rule.month, springEquinoxDay(year));
    case DayKind::AutumnEquinox:
        return QDate(year, rule.month, autumnEquinoxDay(year));
    }
    return {};
}

// A day off while it is worked out: the name points into the static texts.
struct Day
{
    QDate date;
    const QString *name;
};

// Room for every day a year can have without touching the heap.
using Days = QVarLengthArray<Day, 48>;

bool byDate(const Day &a, const Day &b)
{
    return a.date < b.date;
}

bool contains(const Days &days, const QDate &date)
{
    return std::any_of(days.cbegin(), days.cend(), [&](const Day &d) { return d.date == date; });
}

void collectYear(int year, Days &days)
{
    if (year < FirstYear || year > LastYear)
        return;
    for (const Rule &rule : rules()) {
        if (year >= rule.firstYear && year <= rule.lastYear)
            days.append({dateOf(rule, year), &rule.name});
    }
    std::sort(days.begin(), days.end(), byDate);

    // Holidays proper; substitute and in-between days are worked out from
    // these alone and appended after them.
    const Days holidays = days;

    static const QString substituteName = QStringLiteral("振替休日");
    for (const Day &holiday : holidays) {
        if (holiday.date.dayOfWeek() != Qt::Sunday)
            continue;
        QDate next = holiday.date.addDays(1);
        switch (substituteRule(holiday.date)) {
        case SubstituteRule::None:
            continue;
        case SubstituteRule::NextDay:
            if (contains(holidays, next))
                continue;
            break;
        case SubstituteRule::NextNonHoliday:
            while (contains(holidays, next))
                next = next.addDays(1);
            break;
        }
        if (!contains(days, next))
            days.append({next, &substituteName});
    }

    static const QString citizensName = QStringLiteral("国民の休日");
    for (qsizetype i = 0; i + 1 < holidays.size(); ++i) {
        const QDate between = holidays[i].date.addDays(1);
        if (holidays[i + 1].date == between.addDays(1) && citizensHolidayApplies(between) &&
            !contains(days, between))
            days.append({between, &citizensName});
    }

    std::sort(days.begin(), days.end(), byDate);
}

} // namespace

QList<Holiday> ofYear(int year)
{
    Days days;
    collectYear(year, days);
    QList<Holiday> result;
    result.reserve(days.size());
    for (const Day &day : days)
        result.append({day.date, *day.name});
    return result;
}

QList<Holiday> ofMonth(int year, int month)
{
    if (month < 1 || month > 12)
        return {};
    Days days;
    collectYear(year, days);
    QList<Holiday> result;
    for (const Day &day : days) {
        if (day.date.month() == month)
            result.append({day.date, *day.name});
    }
    return result;
}

} // namespace NationalHolidays
