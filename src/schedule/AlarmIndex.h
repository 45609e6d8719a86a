#pragma once

#include "schedule/AlarmRules.h"

#include <vector>

// The slots of a table that carry an alarm, ascending, each with the moment
// it is due at (AlarmRules::dueMoment). The idle tick compares now with
// these numbers, two small arrays read in order, instead of reading each
// entry with an alarm: entries lie 128 bytes apart, and after ten seconds of
// sleep every one of them would be a cache miss.
class AlarmIndex
{
public:
    void clear();
    // Appends a slot above every slot held (a walk over the table in order).
    void append(int slot, AlarmRules::Moment moment);
    // Adds the slot, or gives it its new moment.
    void note(int slot, AlarmRules::Moment moment);
    void forget(int slot);

    // The first slot at or after from and before end whose moment is at or
    // before now, or -1.
    int nextDue(int from, int end, AlarmRules::Moment now) const;

private:
    std::size_t positionOf(int slot) const;

    // Side by side: the tick reads only m_moments until one is due.
    std::vector<int> m_slots;
    std::vector<AlarmRules::Moment> m_moments;
};
