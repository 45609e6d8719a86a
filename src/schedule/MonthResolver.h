#pragma once

#include "schedule/ScheduleTable.h"

#include <QString>

#include <functional>

// Resolving the table for a month: every recurring entry's key is rewritten
// to its occurrence in that month (every-year entries: in that year), in
// place, and each entry that falls in the month is handed to the caller's
// placing step with its day. One-date entries of other months are left alone.
//
// An occurrence that names no date (the 31st in a 30-day month, 29 February
// of a common year) keeps its rewritten key but is not placed.
namespace MonthResolver {

// Called for each placed entry, in table order, with the entry's index and
// its day of month (1 to the month's last day).
using PlaceFn = std::function<void(int index, const ScheduleEntry &entry, int day)>;

// month: a month text "Y/M/01" (any text whose year and month read).
void resolve(ScheduleTable &table, const QString &month, const PlaceFn &place = {});

// Resolves one entry's key for the given year and month; returns the day it
// falls on in that month, or 0 when it does not fall in it. Writes the
// rebuilt key back into the entry. A one-date entry of another year costs
// one comparison; a key that does not change keeps its text.
int resolveEntry(ScheduleEntry &entry, int year, int month);

// The same for a key of its own, resolved as the entry's kind (its flags,
// week and weekday) gives; the entry is left as it is.
int resolveKey(DateKey &key, const ScheduleEntry &entry, int year, int month);

} // namespace MonthResolver
