#pragma once

#include "schedule/AlarmIndex.h"
#include "schedule/ScheduleEntry.h"

#include <QDateTime>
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

    // Sets the alarm text of slot i; an empty text clears it. Alarms are set
    // and cleared through here, append, remove and the load, so that the
    // slots with one, and when each is due, are known without a walk. Keys
    // of entries with an alarm change only through remove; the month's
    // resolving moves recurring keys, which the index leaves to the entry.
    void setAlarm(int index, const QString &alarm);
    // After Schedules has been filled directly (the load): every slot is
    // looked at once for its alarm.
    void findAlarms();

    // The first slot from index on whose alarm is due at now
    // (AlarmRules::isAlarmDue), or -1. Compares now with the index's numbers
    // and reads an entry only when those say it is due, or when it is a
    // recurring one. An alarm emptied in place, bypassing setAlarm, is
    // forgotten once its moment has come.
    int nextDueAlarm(int from, const QDateTime &now);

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
    void renoteAlarm(int index);
    // Looks at every slot again when the array is not the one the list was
    // made for (replaced or resized from outside).
    void syncAlarmSlots();

    // A superset of the slots with an alarm, with when each is due.
    AlarmIndex m_alarms;
    // The array the list was made for: a different one is looked at afresh.
    qsizetype m_indexedSize = -1;
    const ScheduleEntry *m_indexedData = nullptr;
};
