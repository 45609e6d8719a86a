#pragma once

#include "schedule/ScheduleEntry.h"

#include <QVector>

#include <vector>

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

    // Sets the alarm text of slot i. Alarms are set through here, append
    // and the load, so that the slots with one are known without a walk.
    void setAlarm(int index, const QString &alarm);
    // After Schedules has been filled directly (the load): every slot is
    // looked at once for its alarm.
    void findAlarms();

    // The first slot from index on whose alarm is set and whose key is not
    // empty, or -1. Looks only at the slots known to carry an alarm; a table
    // whose array was replaced or resized from outside is looked at once
    // in full.
    int nextAlarmSlot(int from);
    // Forgets the known slots whose alarm has been emptied meanwhile.
    void pruneAlarmSlots();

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

private:
    void noteAlarm(int index);
    // Looks at every slot again when the array is not the one the list was
    // made for (replaced or resized from outside).
    void syncAlarmSlots();

    // Ascending; a superset of the slots with an alarm.
    std::vector<int> m_alarmSlots;
    // The array the list was made for: a different one is looked at afresh.
    qsizetype m_indexedSize = -1;
    const ScheduleEntry *m_indexedData = nullptr;
};
