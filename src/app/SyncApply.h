#pragma once

#include "schedule/ScheduleTable.h"

// A sync runs over a copy of the table on a thread of its own while the user
// may go on editing the live one. What the run changed in its copy (entries
// it added and removed) is then carried over to the live table, so that an
// edit made meanwhile stays and goes up at the next sync.
namespace SyncApply {

// The table a run is handed: a copy of its own (nothing shared with the
// live one, which the main thread goes on using), each recurring entry's
// key as Cal.ini stores it, whatever month the calendar resolved it for.
ScheduleTable copyForRun(const ScheduleTable &live);

struct Applied
{
    int added = 0;      // entries that came in
    int removed = 0;    // entries that left
    int keptEdited = 0; // left the run's copy, but edited here meanwhile: kept
};

// before: the copy as handed to the run; after: the copy as the run left
// it. Slots are never reused while the program runs, so a slot of before is
// the same slot of live; entries added by the run are appended to live.
Applied apply(const ScheduleTable &before, const ScheduleTable &after, ScheduleTable &live);

// Everything Cal.ini holds of the two entries is the same (a recurring
// entry's key compared in its stored form).
bool sameStored(const ScheduleEntry &a, const ScheduleEntry &b);

} // namespace SyncApply
