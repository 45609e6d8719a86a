#pragma once

#include "schedule/ScheduleTable.h"

#include <QList>
#include <QString>

#include <array>
#include <functional>

// Which red entries make the Monday after a Sunday a substitute holiday.
// The calendar grid and the month list follow different rules, kept side by
// side so that neither drifts into the other:
// - Calendar: only a red (12) entry that recurs every year marks the Monday,
//   one "振替休日" line per such entry.
// - MonthList: any red entry marks the Monday, one line per such entry.
// Under both, a Sunday that is the month's last day marks nothing: the Monday
// belongs to the next month, and a month never looks at the one before it.
enum class SubstitutePolicy { Calendar, MonthList };

// Whether the month's national days off (NationalHolidays) are shown. Shown,
// each is a red (12) one-off line placed before the table's lines of its
// day. The policy's substitute marks still come from the table's red entries
// only: a computed day off brings its own "振替休日" and "国民の休日" days.
// A computed line gives way to a table line of the same text on its day (an
// entry, or a substitute mark), so a day off a user has typed in, or one
// whose substitute day a mark already shows, is listed once. Hidden, the
// month is exactly as the table alone makes it.
enum class NationalHolidayMarks { Hidden, Shown };

// One line of a day: an entry's text, or a substitute-holiday mark.
struct MarkLine
{
    QString text;
    int colorNumber = 0; // the entry's own number, not mapped; 12 for a mark
    int entryIndex = -1; // the entry's slot; for a mark, the Sunday entry's; -1 for a national day off
    bool substitute = false;
};

// What one day of a month carries, lines in table order (a mark stands where
// the Sunday entry that caused it stands).
struct DayMarks
{
    QList<MarkLine> lines;
    QString alarm; // of the last entry that has one

    bool isEmpty() const { return lines.isEmpty(); }
    // The lines' texts joined by separator.
    QString joinedText(QStringView separator) const;
    // The colour number of the last line; -1 without lines.
    int lastColorNumber() const;
    // The colour number of the last line whose palette colour is not black;
    // -1 when there is none.
    int lastNonBlackColorNumber() const;
    // Some line is red: an entry coloured 12, or a substitute mark.
    bool hasHoliday() const;
};

// One month of the schedule table, day by day. Building it resolves the
// table for the month: every recurring key is written back as its date in
// that month (every-year entries: in that year), whether or not the entry
// falls in it; one-date entries of other months are left alone.
class MonthMarks
{
public:
    struct Hooks
    {
        // Before slot index of count is visited; for progress.
        std::function<void(int index, int count)> visiting;
        // After an entry that falls in the month has been placed. Pending
        // window events may run here; the table may grow or change, and the
        // walk goes on with what the table then holds.
        std::function<void()> placed;
    };

    // An empty month (no days) until built.
    MonthMarks() = default;

    // Walks the table once in index order. A month that names no date
    // (year outside 1..9999, month outside 1..12) gives no days and leaves
    // the table as it is. A table whose ScheduleCount is 0 places no entry.
    static MonthMarks build(ScheduleTable &table, int year, int month, SubstitutePolicy policy,
                            const Hooks &hooks = {});
    // As above, with the national days off shown or not.
    static MonthMarks build(ScheduleTable &table, int year, int month, SubstitutePolicy policy,
                            NationalHolidayMarks holidays, const Hooks &hooks = {});

    int year() const { return m_year; }
    int month() const { return m_month; }
    // 28 to 31; 0 for a month that names no date.
    int daysInMonth() const { return m_daysInMonth; }
    // Weekday of the 1st, 1 = Sunday .. 7 = Saturday; 0 without days.
    int firstWeekday() const { return m_firstWeekday; }

    // Day d of the month (1 to daysInMonth); an empty day outside.
    const DayMarks &day(int d) const;

    // "振替休日", the text of a substitute mark.
    static QString substituteText();

private:
    // Adds a line to day d, first dropping a national day off of that text.
    void place(int d, MarkLine line);

    int m_year = 0;
    int m_month = 0;
    int m_daysInMonth = 0;
    int m_firstWeekday = 0;
    std::array<DayMarks, 32> m_days; // index 0 unused, and returned outside the month
    // National days off still leading each day's lines, so that a day
    // without one costs nothing when a line is placed.
    std::array<quint8, 32> m_nationalLines{};
};
