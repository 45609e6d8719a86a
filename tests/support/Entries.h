/*
 * Builds filled-in entries for tests by layering: oneOff sets key, text, colour and alarm, and the
 * recurring builders start from a simpler one and add their flags or week numbers. A change in an
 * inner builder therefore reaches the ones built on it.
 */
#pragma once

#include "schedule/ScheduleEntry.h"

// Entries as the table holds them once resolved for a month: recurring keys
// carry their occurrence date.
namespace TestEntries {

inline ScheduleEntry oneOff(const QString &key, const QString &text, int color = 0, const QString &alarm = {})
{
    ScheduleEntry e;
    e.dateKey = key;
    e.text = text;
    e.colorNumber = color;
    e.alarm = alarm;
    return e;
}

inline ScheduleEntry yearly(const QString &key, const QString &text, int color = 0)
{
    ScheduleEntry e = oneOff(key, text, color);
    e.everyYear = true;
    return e;
}

inline ScheduleEntry monthly(const QString &key, const QString &text, int color = 0)
{
    // Starting from yearly leaves everyYear set beside everyMonth; monthlyNth ends up with both
    // flags too.
    ScheduleEntry e = yearly(key, text, color);
    e.everyMonth = true;
    return e;
}

inline ScheduleEntry yearlyNth(const QString &key, int week, int weekday, const QString &text, int color = 0)
{
    ScheduleEntry e = yearly(key, text, color);
    e.weekNumber = week;
    e.weekdayNumber = weekday;
    return e;
}

inline ScheduleEntry monthlyNth(const QString &key, int week, int weekday, const QString &text, int color = 0)
{
    ScheduleEntry e = yearlyNth(key, week, weekday, text, color);
    e.everyMonth = true;
    return e;
}

} // namespace TestEntries
