/*
 * Builds one month's lines day by day from the schedule table and answers questions about them.
 * build() first lays down national holidays if asked, then walks the table in order, resolves each
 * entry to a day and hands its line to place(). A red entry on a Sunday can add a substitute line
 * to the next day. Order matters throughout: the last line decides a day's colour, and a later
 * alarm replaces an earlier one.
 */
#include "schedule/MonthMarks.h"

#include "schedule/DateRules.h"
#include "schedule/MonthResolver.h"
#include "schedule/NationalHolidays.h"
#include "schedule/Palette.h"

using namespace Qt::StringLiterals;

QString DayMarks::joinedText(QStringView separator) const
{
    // Without lines, size() - 1 is -1; qMax raises it to 0 so the reserved length cannot become
    // negative.
    qsizetype length = separator.size() * qMax<qsizetype>(lines.size() - 1, 0);
    for (const MarkLine &line : lines)
        length += line.text.size();
    QString text;
    text.reserve(length);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            text += separator;
        text += lines.at(i).text;
    }
    return text;
}

int DayMarks::lastColorNumber() const
{
    return lines.isEmpty() ? -1 : lines.back().colorNumber;
}

int DayMarks::lastNonBlackColorNumber() const
{
    // Searching from the back lets the latest line win, skipping those whose palette value is 0.
    for (auto it = lines.crbegin(); it != lines.crend(); ++it) {
        if (Palette::value(it->colorNumber) != 0)
            return it->colorNumber;
    }
    return -1;
}

bool DayMarks::hasHoliday() const
{
    for (const MarkLine &line : lines) {
        if (line.colorNumber == Palette::HolidayColorNumber)
            return true;
    }
    return false;
}

QString MonthMarks::substituteText()
{
    return u"振替休日"_s;
}

const DayMarks &MonthMarks::day(int d) const
{
    // Lines are placed from day 1 up, so slot 0 serves as the empty answer for days outside the
    // month.
    if (d < 1 || d > m_daysInMonth)
        return m_days[0];
    return m_days[size_t(d)];
}

void MonthMarks::place(int d, MarkLine line)
{
    DayMarks &day = m_days[size_t(d)];
    quint8 &national = m_nationalLines[size_t(d)];
    // National holiday lines fill the first positions of a day, so the search stops at their
    // count. A line with the same text replaces the holiday and goes to the end, which keeps the
    // name from showing twice.
    for (int k = 0; k < national; ++k) {
        if (day.lines.at(k).text == line.text) {
            day.lines.removeAt(k);
            --national;
            break;
        }
    }
    day.lines.append(std::move(line));
}

MonthMarks MonthMarks::build(ScheduleTable &table, int year, int month, SubstitutePolicy policy,
                             const Hooks &hooks)
{
    return build(table, year, month, policy, NationalHolidayMarks::Hidden, hooks);
}

MonthMarks MonthMarks::build(ScheduleTable &table, int year, int month, SubstitutePolicy policy,
                             NationalHolidayMarks holidays, const Hooks &hooks)
{
    MonthMarks marks;
    if (year < 1 || year > 9999 || month < 1 || month > 12)
        return marks;
    marks.m_year = year;
    marks.m_month = month;
    marks.m_daysInMonth = DateRules::daysInMonth(year, month);
    marks.m_firstWeekday = DateRules::weekdayNumber(QDate(year, month, 1));

    if (holidays == NationalHolidayMarks::Shown) {
        for (const NationalHolidays::Holiday &holiday : NationalHolidays::ofMonth(year, month)) {
            const int d = holiday.date.day();
            marks.m_days[size_t(d)].lines.append(
                MarkLine{holiday.name, Palette::HolidayColorNumber, -1, false});
            // place() relies on this count, and on holidays being appended before any table entry.
            ++marks.m_nationalLines[size_t(d)];
        }
    }

    const int count = table.ScheduleCount();
    const int end = table.walkEnd();
    // A hook may let events run that shrink the table: the bound is checked
    // again on every step.
    for (int i = 0; count > 0 && i < end && i < table.walkEnd(); ++i) {
        if (hooks.visiting)
            hooks.visiting(i, count);
        ScheduleEntry &entry = table.resolvingAt(i);
        if (entry.isFree())
            continue;
        const int d = MonthResolver::resolveEntry(entry, year, month);
        if (d < 1 || d > marks.m_daysInMonth)
            continue;

        marks.place(d, MarkLine{entry.text, entry.colorNumber, i, false});
        if (!entry.alarm.isEmpty())
            marks.m_days[size_t(d)].alarm = entry.alarm;

        const bool red = entry.colorNumber == Palette::HolidayColorNumber;
        const bool counts = policy == SubstitutePolicy::MonthList || entry.everyYear;
        // With the 1st on a Wednesday (4), day 12 gives (4 + 12 - 2) % 7 = 0, a Sunday.
        const bool sunday = (marks.m_firstWeekday + d - 2) % 7 == 0;
        // A Sunday on the last day adds nothing, since d + 1 would fall outside this month.
        if (red && counts && sunday && d < marks.m_daysInMonth)
            marks.place(d + 1, MarkLine{substituteText(), Palette::HolidayColorNumber, i, true});

        // The entry must not be used after this point: a hook may grow the
        // table and move its storage.
        if (hooks.placed)
            hooks.placed();
    }
    return marks;
}
