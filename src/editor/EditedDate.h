#pragma once

#include "schedule/ScheduleEntry.h"

#include <QString>

// The date the editor shows, with the values its five tabs derive from it,
// and the rules that tie table entries to the tabs.
//
// Tabs are numbered 1 to 5: the date alone, every year on this month and
// day, every year on the n-th weekday of this month, every month on this day,
// every month on the n-th weekday.
//
// The rules compare each entry as it falls in this date's month: a copy of
// the entry is resolved for the month first, so the result does not depend
// on which month a window last resolved the table for, and the table's keys
// are left as that window drew them.
class EditedDate
{
public:
    static constexpr int TabCount = 5;

    EditedDate() = default;
    EditedDate(int year, int month, int day);

    bool isValid() const { return m_weekday != 0; }
    int year() const { return m_year; }
    int month() const { return m_month; }
    int day() const { return m_day; }
    int weekdayNumber() const { return m_weekday; } // 1 = Sunday .. 7 = Saturday
    int weekNumber() const { return m_week; }       // 1 for days 1-7 .. 5 for 29-31

    // "Y/M/D" without leading zeros: the key of every entry the editor creates.
    QString text() const;
    // "Y/M/01": the month to redraw.
    QString monthText() const;
    // The caption of tab 1..5, e.g. "2024年5月12日(日)" or "毎月第2日曜日".
    QString caption(int tab) const;
    // Tabs 3 and 5 have no entries in the fifth week.
    bool refusesTab(int tab) const;

    // The tab an entry is shown in when its key reads as this date, else 0.
    int tabOf(const ScheduleEntry &entry) const;
    // Whether saving or deleting tab 1..5 acts on this entry. Free slots
    // never match.
    bool matchesTab(const ScheduleEntry &entry, int tab) const;
    // A new entry of tab 1..5 for this date. The alarm is kept for tab 1 only.
    ScheduleEntry newEntry(int tab, const QString &text, int colorNumber, const QString &alarm) const;
    // Whether an entry of any kind falls on this very date.
    bool isKeyOf(const ScheduleEntry &entry) const;

private:
    // The entry with its key rewritten to its occurrence in this month.
    ScheduleEntry occurrence(const ScheduleEntry &entry) const;

    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_weekday = 0;
    int m_week = 0;
};
