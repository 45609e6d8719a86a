#pragma once

#include "schedule/ScheduleEntry.h"

#include <QDate>
#include <QString>

#include <optional>

// The days an entry falls on, as one value: what the calendar shows and what
// an iCalendar event with its rule stands for meet here. Two entries with
// equal patterns fall on the same days, whatever their keys look like
// ("1999/07/04" and "1999/7/4", or "2024/5/2sun" and "2024/5/12").
struct RecurrencePattern
{
    enum class Kind {
        Once,                    // date
        YearlyDate,              // month, day
        YearlyNthWeekday,        // month, week, weekday
        MonthlyDay,              // day
        MonthlyNthWeekday,       // week, weekday
        MonthlyDayInYear,        // year, day: every month of that year only
        MonthlyNthWeekdayInYear, // year, week, weekday
    };

    Kind kind = Kind::Once;
    QDate date;      // Once
    int year = 0;    // the ...InYear kinds
    int month = 0;   // the Yearly kinds
    int day = 0;     // the ...Day kinds
    int week = 0;    // 1 to 4 for the ...NthWeekday kinds
    int weekday = 0; // 1 = Sunday .. 7 = Saturday

    bool operator==(const RecurrencePattern &) const = default;

    // Patterns without an end run from this day on: what the calendar shows
    // before it no iCalendar rule can say (a rule starts at its first event).
    // The program offers 1951 to 2050 and pages further by hand; 1900 leaves
    // half a century of paging before that, and is the floor many calendar
    // programs use for yearly dates without a known first year.
    static QDate origin() { return QDate(1900, 1, 1); }

    // The pattern of an entry, read from its stored key and flags (so a key
    // resolved for some month gives the same pattern). Nothing when the entry
    // falls on no day at all: a key kept as read, 30 February, month 13, the
    // year 0.
    static std::optional<RecurrencePattern> ofEntry(const ScheduleEntry &entry);

    bool recurs() const { return kind != Kind::Once; }
    bool isMonthly() const;
    bool isNthWeekday() const { return week != 0; }

    // DTSTART: the first day of the pattern, on or after origin() for the
    // kinds without an end, in the year for the ...InYear kinds. Always an
    // occurrence itself, as RFC 5545 asks of a DTSTART with a rule: 29
    // February every year starts in 1904, the 31st every month in January.
    QDate firstDay() const;
    // The last day of an ...InYear kind (its December occurrence); invalid
    // for the others.
    QDate lastDay() const;

    // Whether the pattern falls on date (the calendar's month rules).
    bool fallsOn(const QDate &date) const;

    // The key in its stored form that stands for the pattern, as the program
    // writes it (no leading zeros); empty with whyNot set when the file has
    // no such key: a single date in the years 1950 or 9999, which Cal.ini
    // reads as every year.
    QString storedKey(QString *whyNot = nullptr) const;
};
