#pragma once

#include "schedule/ScheduleEntry.h"

#include <array>
#include <optional>

// The five kinds of entry that can fall on one date, in the order the editor
// shows them. An entry's kind lives in its flags and week number, never in
// its key.
enum class EntryKind {
    OneDate,              // this date alone
    EveryYearDate,        // every year on this month and day
    EveryYearNthWeekday,  // every year on the n-th weekday of this month
    EveryMonthDay,        // every month on this day
    EveryMonthNthWeekday, // every month on the n-th weekday
};

inline constexpr int EntryKindCount = 5;
inline constexpr std::array<EntryKind, EntryKindCount> AllEntryKinds{
    EntryKind::OneDate, EntryKind::EveryYearDate, EntryKind::EveryYearNthWeekday, EntryKind::EveryMonthDay,
    EntryKind::EveryMonthNthWeekday};

// One value per kind, indexed by indexOf.
template <typename T> using PerKind = std::array<T, EntryKindCount>;

constexpr int indexOf(EntryKind kind)
{
    return static_cast<int>(kind);
}

// The n-th-weekday kinds, which have no entries in a fifth week.
constexpr bool isNthWeekday(EntryKind kind)
{
    return kind == EntryKind::EveryYearNthWeekday || kind == EntryKind::EveryMonthNthWeekday;
}

// The kind an entry's fields give. Monthly without yearly is no kind the
// program writes: it gives nothing, and such an entry shows in no tab.
inline std::optional<EntryKind> entryKindOf(const ScheduleEntry &entry)
{
    if (!entry.everyYear && !entry.everyMonth)
        return EntryKind::OneDate;
    if (!entry.everyYear)
        return std::nullopt;
    if (!entry.everyMonth)
        return entry.weekNumber == 0 ? EntryKind::EveryYearDate : EntryKind::EveryYearNthWeekday;
    return entry.weekNumber == 0 ? EntryKind::EveryMonthDay : EntryKind::EveryMonthNthWeekday;
}
