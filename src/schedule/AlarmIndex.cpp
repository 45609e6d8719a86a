/*
 * Keeps two vectors in step, one of slots in ascending order and one of their moments, so that a
 * binary search over the slots finds the position in both.
 */
#include "schedule/AlarmIndex.h"

#include <algorithm>

void AlarmIndex::clear()
{
    m_slots.clear();
    m_moments.clear();
}

// Checks nothing: a slot out of order or already held would break the binary search in positionOf.
void AlarmIndex::append(int slot, AlarmRules::Moment moment)
{
    m_slots.push_back(slot);
    m_moments.push_back(moment);
}

std::size_t AlarmIndex::positionOf(int slot) const
{
    return std::size_t(std::lower_bound(m_slots.begin(), m_slots.end(), slot) - m_slots.begin());
}

void AlarmIndex::note(int slot, AlarmRules::Moment moment)
{
    const std::size_t at = positionOf(slot);
    if (at < m_slots.size() && m_slots[at] == slot) {
        m_moments[at] = moment;
        return;
    }
    m_slots.insert(m_slots.begin() + std::ptrdiff_t(at), slot);
    m_moments.insert(m_moments.begin() + std::ptrdiff_t(at), moment);
}

void AlarmIndex::forget(int slot)
{
    const std::size_t at = positionOf(slot);
    if (at == m_slots.size() || m_slots[at] != slot)
        return;
    m_slots.erase(m_slots.begin() + std::ptrdiff_t(at));
    m_moments.erase(m_moments.begin() + std::ptrdiff_t(at));
}

// AskEachTime, the smallest Moment, matches whatever now is, so a slot returned for it still has
// to be put to isAlarmDue.
int AlarmIndex::nextDue(int from, int end, AlarmRules::Moment now) const
{
    const std::size_t last = positionOf(end);
    for (std::size_t k = positionOf(from); k < last; ++k) {
        if (m_moments[k] <= now)
            return m_slots[k];
    }
    return -1;
}
