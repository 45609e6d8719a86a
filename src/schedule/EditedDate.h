#pragma once

#include "schedule/EntryKind.h"
#include "schedule/ScheduleEntry.h"

#include <QDate>
#include <QString>

#include <optional>

// The date the editor shows, with the values its five kinds derive from it,
// and the rules that tie table entries to the kinds.
//
// The rules compare each entry as it falls in this date's month: a copy of
// the entry is resolved for the month first, so the result does not depend
// on which month a window last resolved the table for, and the table's keys
// are left as that window drew them.
class EditedDate
{
public:
    EditedDate() = default;
    // Invalid (isValid() false) when the three numbers name no date.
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
    // The caption of a kind for this date, e.g. "2024年5月12日(日)" or
    // "毎月第2日曜日".
    QString caption(EntryKind kind) const;
    // The n-th-weekday kinds have no entries in the fifth week.
    bool refuses(EntryKind kind) const;

    // The kind an entry is shown as when its key reads as this date; nothing
    // when it does not, or when its fields give no kind.
    std::optional<EntryKind> kindOf(const ScheduleEntry &entry) const;
    // Whether saving or deleting a kind acts on this entry. Free slots never
    // match.
    bool matches(const ScheduleEntry &entry, EntryKind kind) const;
    // A new entry of a kind for this date. The alarm is kept for a one-date
    // entry only.
    ScheduleEntry newEntry(EntryKind kind, const QString &text, int colorNumber, const QString &alarm) const;
    // Whether an entry of any kind falls on this very date (year included).
    bool isKeyOf(const ScheduleEntry &entry) const;

private:
    // The date the entry's key reads as once rewritten to its occurrence in
    // this month; the entry is left as it is.
    std::optional<QDate> occurrence(const ScheduleEntry &entry) const;

    int m_year = 0;
    int m_month = 0;
    int m_day = 0;
    int m_weekday = 0;
    int m_week = 0;
};
