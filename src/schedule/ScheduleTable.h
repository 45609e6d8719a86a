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
    ScheduleTable();

    // The highest index a walk visits (the design's ScheduleCount).
    int ScheduleCount() const { return m_count; }
    // Slots in the array, free ones included; at least ScheduleCount() + 1
    // once the table has been filled through here.
    int slotCount() const { return static_cast<int>(m_slots.size()); }
    // Slot i, used or free; i must lie below slotCount().
    const ScheduleEntry &at(int index) const { return m_slots.at(index); }
    const QVector<ScheduleEntry> &allSlots() const { return m_slots; }

    // The state without a schedule file: free slots 0 and 1, ScheduleCount 0,
    // so the first appended entry goes to index 1.
    void resetToEmpty();
    // The table as a file gave it: the slots and the highest index a walk
    // visits. Every slot is looked at once for its alarm.
    void replaceAll(QVector<ScheduleEntry> entries, int scheduleCount);
    // Room for this many slots, so that appending does not move the array.
    void reserve(int slotCount) { m_slots.reserve(slotCount); }

    // Grows ScheduleCount by one and writes the entry there; returns its index.
    int append(const ScheduleEntry &entry);

    // Frees slot i: its date key and alarm text become empty, nothing moves.
    void remove(int index);

    // Gives slot i a new text and colour; its key and alarm stay.
    void setTextAndColor(int index, const QString &text, int colorNumber);

    // Sets the alarm text of slot i; an empty text clears it. Alarms change
    // only through here, append, remove and replaceAll, so that the slots with
    // one, and when each is due, are known without a walk.
    void setAlarm(int index, const QString &alarm);

    // Slot i for the month's resolving, which rewrites the keys of recurring
    // entries to their dates in the month (MonthResolver). Only the key and
    // the n-th weekday's day may change through it: the alarm index reads a
    // recurring entry each time, and knows a one-date key does not move.
    ScheduleEntry &resolvingAt(int index) { return m_slots[index]; }

    // The first slot from index on whose alarm is due at now
    // (AlarmRules::isAlarmDue), or -1. Compares now with the index's numbers
    // and reads an entry only when those say it is due, or when it is a
    // recurring one.
    int nextDueAlarm(int from, const QDateTime &now);

    // Number of slots a walk visits (ScheduleCount + 1), bounded by the array.
    int walkEnd() const;

    // Calls f(index, entry) for every used slot from 0 to ScheduleCount.
    template <typename F> void forEachUsed(F &&f) const
    {
        const int end = walkEnd();
        for (int i = 0; i < end; ++i) {
            if (!m_slots.at(i).isFree())
                f(i, m_slots.at(i));
        }
    }

private:
    void findAlarms();
    void noteAlarm(int index);
    void renoteAlarm(int index);

    QVector<ScheduleEntry> m_slots;
    int m_count = 0;
    // A superset of the slots with an alarm, with when each is due.
    AlarmIndex m_alarms;
};
