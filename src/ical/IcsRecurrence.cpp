/*
 * Translates between RecurrencePattern and the text of an RRULE. ruleText builds the text from a
 * pattern; patternsOf and dailyRunDays let libical parse the text and then accept only the shapes
 * they know. patternsOf works in a fixed order: it refuses what no pattern can express, expands
 * the listed months, days and weekdays into patterns, narrows them to one year where UNTIL is
 * given, and last checks that the start falls on one of them. No state is kept between calls.
 */
#include "ical/IcsRecurrence.h"

#include "schedule/DateRules.h"

#include <libical/ical.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

using namespace Qt::StringLiterals;

namespace IcsRecurrence {

namespace {

using Kind = RecurrencePattern::Kind;

// Weekday codes of BYDAY, 1 = Sunday .. 7 = Saturday as in the table.
constexpr const char *WeekdayCodes[] = {"", "SU", "MO", "TU", "WE", "TH", "FR", "SA"};

QByteArray dateValue(const QDate &date)
{
    return date.toString(u"yyyyMMdd"_s).toLatin1();
}

// libical marks the end of a rule's list with ICAL_RECURRENCE_ARRAY_MAX. The bound is tested
// first, so that an array without the mark is not read past its end. BYMONTH=3,9 gives two values,
// a part the rule does not have gives none.
template <std::size_t N> QList<short> listOf(const short (&values)[N])
{
    QList<short> out;
    for (std::size_t i = 0; i < N && values[i] != ICAL_RECURRENCE_ARRAY_MAX; ++i)
        out << values[i];
    return out;
}

QString frequencyWords(icalrecurrencetype_frequency freq)
{
    switch (freq) {
    case ICAL_SECONDLY_RECURRENCE:
        return u"毎秒"_s;
    case ICAL_MINUTELY_RECURRENCE:
        return u"毎分"_s;
    case ICAL_HOURLY_RECURRENCE:
        return u"毎時"_s;
    case ICAL_DAILY_RECURRENCE:
        return u"毎日"_s;
    case ICAL_WEEKLY_RECURRENCE:
        return u"毎週"_s;
    case ICAL_MONTHLY_RECURRENCE:
        return u"毎月"_s;
    case ICAL_YEARLY_RECURRENCE:
        return u"毎年"_s;
    default:
        return {};
    }
}

QString intervalWords(icalrecurrencetype_frequency freq, int interval)
{
    switch (freq) {
    case ICAL_YEARLY_RECURRENCE:
        return u"%1年ごと"_s.arg(interval);
    case ICAL_MONTHLY_RECURRENCE:
        return u"%1か月ごと"_s.arg(interval);
    default:
        return u"%1回に1度"_s.arg(interval);
    }
}

// Starts from a fresh Reading, so patterns gathered before the refusal are dropped and the caller
// gets the reason alone.
Reading refused(const QString &why)
{
    Reading r;
    r.whyNot = why;
    return r;
}

// n-th weekday entries exist for weeks 1 to 4 only.
QString nthWeekdayProblem(short byDay)
{
    // libical packs the number and the weekday of BYDAY into one short: 2SU gives position 2, -1FR
    // gives -1, a plain FR gives 0.
    const int position = icalrecurrencetype_day_position(byDay);
    if (position == 0)
        return u"曜日ごとの繰り返し（毎週）は表せません"_s;
    if (position < 0)
        return u"月末から数えた曜日（第%1曜日を後ろから）は表せません"_s.arg(-position);
    if (position > 4)
        return u"第%1週の曜日は表せません"_s.arg(position);
    return {};
}

// byDay must have passed nthWeekdayProblem, so that week is 1 to 4. libical numbers the weekdays
// from 1 = Sunday to 7 = Saturday like the table, so a cast is enough. month is 0 for the monthly
// kind.
RecurrencePattern nthWeekday(Kind kind, int month, short byDay)
{
    RecurrencePattern p;
    p.kind = kind;
    p.month = month;
    p.week = icalrecurrencetype_day_position(byDay);
    p.weekday = int(icalrecurrencetype_day_day_of_week(byDay));
    return p;
}

RecurrencePattern onDay(Kind kind, int month, int day)
{
    RecurrencePattern p;
    p.kind = kind;
    p.month = month;
    p.day = day;
    return p;
}

} // namespace

// The second Sunday of May in every year (month 5, week 2, weekday 1) gives
// FREQ=YEARLY;BYMONTH=5;BYDAY=2SU.
QByteArray ruleText(const RecurrencePattern &p)
{
    if (!p.recurs())
        return {};
    QByteArray rule = p.isMonthly() ? "FREQ=MONTHLY" : "FREQ=YEARLY";
    if (!p.isMonthly())
        rule += ";BYMONTH=" + QByteArray::number(p.month);
    if (p.isNthWeekday())
        rule += ";BYDAY=" + QByteArray::number(p.week) + WeekdayCodes[p.weekday];
    else
        rule += ";BYMONTHDAY=" + QByteArray::number(p.day);
    // The year 2024 gives UNTIL=20241231, a date without a time: RFC 5545 wants UNTIL in the same
    // value type as DTSTART, and the exported events are all-day.
    if (p.kind == Kind::MonthlyDayInYear || p.kind == Kind::MonthlyNthWeekdayInYear)
        rule += ";UNTIL=" + dateValue(QDate(p.year, 12, 31));
    return rule;
}

std::optional<qint64> dailyRunDays(const QDate &start, const QByteArray &text)
{
    const icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
    const std::unique_ptr<char, decltype(&std::free)> rscale(rule.rscale, &std::free);
    if (rule.freq != ICAL_DAILY_RECURRENCE || rule.interval > 1 || (rule.rscale && *rule.rscale))
        return std::nullopt;
    // Each of these parts could leave out or multiply occurrences, and the days would no longer be
    // a plain run.
    if (!listOf(rule.by_second).isEmpty() || !listOf(rule.by_minute).isEmpty() ||
        !listOf(rule.by_hour).isEmpty() || !listOf(rule.by_day).isEmpty() ||
        !listOf(rule.by_month_day).isEmpty() || !listOf(rule.by_year_day).isEmpty() ||
        !listOf(rule.by_week_no).isEmpty() || !listOf(rule.by_month).isEmpty() ||
        !listOf(rule.by_set_pos).isEmpty())
        return std::nullopt;
    // COUNT includes the start, so COUNT=3 is a run of three days.
    if (rule.count > 0)
        return rule.count;
    if (icaltime_is_null_time(rule.until))
        return std::nullopt;
    const QDate until(rule.until.year, rule.until.month, rule.until.day);
    if (!until.isValid())
        return std::nullopt;
    // Both ends count: from 1 May until 3 May is 2 days apart, plus 1, so 3. An UNTIL of 29 April
    // gives -1, raised to 0.
    return qMax<qint64>(0, start.daysTo(until) + 1);
}

Reading patternsOf(const QDate &start, const QByteArray &text)
{
    const icalrecurrencetype rule = icalrecurrencetype_from_string(text.constData());
    // The reading allocates the calendar name of RSCALE.
    const std::unique_ptr<char, decltype(&std::free)> rscale(rule.rscale, &std::free);
    // Text that libical cannot read comes back with this frequency. It has to be caught before the
    // next check, whose message would have no word for it.
    if (rule.freq == ICAL_NO_RECURRENCE)
        return refused(u"繰り返しの規則を読めません"_s);
    if (rule.freq != ICAL_YEARLY_RECURRENCE && rule.freq != ICAL_MONTHLY_RECURRENCE)
        return refused(u"%1の繰り返しは表せません"_s.arg(frequencyWords(rule.freq)));
    if (rule.interval > 1)
        return refused(u"%1の繰り返しは表せません"_s.arg(intervalWords(rule.freq, rule.interval)));
    if (rule.count > 0)
        return refused(u"回数を限った繰り返し（COUNT=%1）は表せません"_s.arg(rule.count));
    if (rule.rscale && *rule.rscale)
        return refused(u"暦法つきの繰り返し（RSCALE）は表せません"_s);
    if (!listOf(rule.by_second).isEmpty() || !listOf(rule.by_minute).isEmpty() ||
        !listOf(rule.by_hour).isEmpty() || !listOf(rule.by_year_day).isEmpty() ||
        !listOf(rule.by_week_no).isEmpty() || !listOf(rule.by_set_pos).isEmpty())
        return refused(u"この形の繰り返し（%1）は表せません"_s.arg(QString::fromLatin1(text)));

    const bool yearly = rule.freq == ICAL_YEARLY_RECURRENCE;
    QList<int> months;
    for (const short m : listOf(rule.by_month)) {
        if (icalrecurrencetype_month_is_leap(m))
            return refused(u"閏月の繰り返しは表せません"_s);
        months << icalrecurrencetype_month_month(m);
    }
    QList<int> monthDays;
    for (const short d : listOf(rule.by_month_day)) {
        if (d < 1)
            return refused(u"月末から数えた日の繰り返しは表せません"_s);
        monthDays << d;
    }
    const QList<short> byDays = listOf(rule.by_day);

    Reading reading;
    if (!months.isEmpty() && !yearly)
        return refused(u"月を限った毎月の繰り返しは表せません"_s);
    if (!byDays.isEmpty()) {
        if (!monthDays.isEmpty())
            return refused(u"日と曜日を合わせた繰り返しは表せません"_s);
        // Without BYMONTH the number counts through the year: 20MO is the twentieth Monday of the
        // year.
        if (yearly && months.isEmpty())
            return refused(u"年の中で数えた曜日の繰り返しは表せません"_s);
        for (const short byDay : byDays) {
            if (const QString problem = nthWeekdayProblem(byDay); !problem.isEmpty())
                return refused(problem);
        }
        if (yearly) {
            // BYMONTH=3,9 with BYDAY=1SU,3SU gives four patterns, one for each pair.
            for (const int m : months)
                for (const short byDay : byDays)
                    reading.patterns << nthWeekday(Kind::YearlyNthWeekday, m, byDay);
        } else {
            for (const short byDay : byDays)
                reading.patterns << nthWeekday(Kind::MonthlyNthWeekday, 0, byDay);
        }
    } else if (yearly && months.isEmpty() && !monthDays.isEmpty()) {
        // BYMONTHDAY in a yearly rule without BYMONTH runs through every month.
        for (const int d : monthDays)
            reading.patterns << onDay(Kind::MonthlyDay, 0, d);
    } else {
        // A rule that names no day takes it from the start: FREQ=YEARLY from 4 July becomes month
        // 7, day 4.
        if (monthDays.isEmpty())
            monthDays << start.day();
        if (yearly) {
            if (months.isEmpty())
                months << start.month();
            for (const int m : months) {
                for (const int d : monthDays) {
                    // 2000 is a leap year, so 29 February passes and only dates that no year has,
                    // such as 30 February, are refused.
                    if (d > DateRules::daysInMonth(2000, m))
                        return refused(u"%1月%2日はどの年にもありません"_s.arg(m).arg(d));
                    reading.patterns << onDay(Kind::YearlyDate, m, d);
                }
            }
        } else {
            for (const int d : monthDays)
                reading.patterns << onDay(Kind::MonthlyDay, 0, d);
        }
    }

    if (!icaltime_is_null_time(rule.until)) {
        // Only every month of the start's year: the start the first of them
        // and the end on or after the last.
        const QDate until(rule.until.year, rule.until.month, rule.until.day);
        for (RecurrencePattern &p : reading.patterns) {
            if (p.kind != Kind::MonthlyDay && p.kind != Kind::MonthlyNthWeekday)
                return refused(u"終了日を限った繰り返し（UNTIL）は表せません"_s);
            // Kind and year have to be set before firstDay() and lastDay() are asked below, since
            // the question is about that one year.
            p.kind = p.kind == Kind::MonthlyDay ? Kind::MonthlyDayInYear : Kind::MonthlyNthWeekdayInYear;
            p.year = start.year();
            // Every month on the 15th, started in 2024, needs a start no later than 15 January and
            // an UNTIL from 15 to 31 December 2024; a start on 15 February is refused.
            if (!until.isValid() || until.year() != p.year || until < p.lastDay() || p.firstDay() < start)
                return refused(u"終了日を限った繰り返し（UNTIL）は表せません"_s);
        }
    }

    // RFC 5545 counts the start as an occurrence even off the rule.
    const bool startFits = std::any_of(reading.patterns.cbegin(), reading.patterns.cend(),
                                       [&start](const RecurrencePattern &p) { return p.fallsOn(start); });
    // One fitting pattern is enough: with BYMONTH=3,9 the start lies in just one of the months. A
    // start off the rule would be an extra day that the patterns cannot give.
    if (!startFits)
        return refused(u"開始日 %1 が繰り返しの規則に合いません"_s.arg(
            DateRules::dateText(start.year(), start.month(), start.day())));
    return reading;
}

} // namespace IcsRecurrence
