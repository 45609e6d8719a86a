#pragma once

#include "schedule/ScheduleEntry.h"

#include <QVector>

// The schedule table and its slot rules. Indices 0 to ScheduleCount are
// visited by every walk, in index order; free slots are skipped. A removed
// entry frees its slot without moving anything, and a freed slot is not
// reused while the program runs.
//
// ScheduleCount is an int rather than a 16-bit number so that a table of
// more than 32,767 entries neither overflows nor loses entries.
class ScheduleTable
{
public:
    QVector<ScheduleEntry> Schedules;
    int ScheduleCount = 0;

    ScheduleTable();

    // The state without a schedule file: free slots 0 and 1, ScheduleCount 0,
    // so the first appended entry goes to index 1.
    void resetToEmpty();

    // Grows ScheduleCount by one and writes the entry there; returns its index.
    int append(const ScheduleEntry &entry);

    // Frees slot i: its date key and alarm text become empty, nothing moves.
    void remove(int index);

    // Number of slots a walk visits (ScheduleCount + 1), bounded by the array.
    int walkEnd() const;

    // Calls f(index, entry) for every used slot from 0 to ScheduleCount.
    template <typename F> void forEachUsed(F &&f)
    {
        const int end = walkEnd();
        for (int i = 0; i < end; ++i) {
            if (!Schedules[i].isFree())
                f(i, Schedules[i]);
        }
    }
    template <typename F> void forEachUsed(F &&f) const
    {
        const int end = walkEnd();
        for (int i = 0; i < end; ++i) {
            if (!Schedules[i].isFree())
                f(i, Schedules.at(i));
        }
    }
};
