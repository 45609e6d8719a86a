/*
 * Keeps three things in step: the slots, the highest index a walk visits and the alarm index. The
 * methods here that change an alarm text update the index as well, so a due alarm is found without
 * walking the slots. The index may lag behind a slot whose key was rewritten from outside, so
 * nextDueAlarm checks each hit against the entry itself and corrects the index as it goes.
 */
#include "schedule/ScheduleTable.h"

#include <algorithm>

ScheduleTable::ScheduleTable()
{
    resetToEmpty();
}

void ScheduleTable::resetToEmpty()
{
    m_slots = QVector<ScheduleEntry>(2);
    m_count = 0;
    m_alarms.clear();
}

void ScheduleTable::replaceAll(QVector<ScheduleEntry> entries, int scheduleCount)
{
    m_slots = std::move(entries);
    m_count = scheduleCount;
    findAlarms();
}

int ScheduleTable::append(const ScheduleEntry &entry)
{
    // The raised count is the new entry's index. After a reset it becomes 1 and the existing slot
    // 1 is filled without a resize; the next entry gets 2 and grows the array to 3.
    ++m_count;
    if (m_slots.size() <= m_count)
        m_slots.resize(m_count + 1);
    m_slots[m_count] = entry;
    if (!entry.alarm.isEmpty())
        noteAlarm(m_count);
    return m_count;
}

void ScheduleTable::remove(int index)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots[index].dateKey.clear();
    m_slots[index].alarm.clear();
    m_alarms.forget(index);
}

void ScheduleTable::setTextAndColor(int index, const QString &text, int colorNumber)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots[index].text = text;
    m_slots[index].colorNumber = colorNumber;
}

void ScheduleTable::setAlarm(int index, const QString &alarm)
{
    if (index < 0 || index >= m_slots.size())
        return;
    m_slots[index].alarm = alarm;
    if (alarm.isEmpty())
        m_alarms.forget(index);
    else
        noteAlarm(index);
}

void ScheduleTable::noteAlarm(int index)
{
    m_alarms.note(index, AlarmRules::dueMoment(m_slots.at(index)));
}

void ScheduleTable::renoteAlarm(int index)
{
    const ScheduleEntry &entry = m_slots.at(index);
    if (entry.alarm.isEmpty() || entry.isFree())
        m_alarms.forget(index);
    else
        noteAlarm(index);
}

void ScheduleTable::findAlarms()
{
    m_alarms.clear();
    for (int i = 0; i < m_slots.size(); ++i) {
        const ScheduleEntry &entry = m_slots.at(i);
        // A free slot that still holds alarm text is noted too; renoteAlarm drops it should it
        // come up and not be due.
        if (!entry.alarm.isEmpty())
            m_alarms.append(i, AlarmRules::dueMoment(entry));
    }
}

int ScheduleTable::nextDueAlarm(int from, const QDateTime &now)
{
    const AlarmRules::Moment at = AlarmRules::momentOf(now);
    const int end = walkEnd();
    // Searching on from i + 1 keeps a slot that was just noted again from being tried twice in one
    // call.
    for (int i = m_alarms.nextDue(from, end, at); i >= 0; i = m_alarms.nextDue(i + 1, end, at)) {
        if (AlarmRules::isAlarmDue(m_slots.at(i), now))
            return i;
        // A recurring key the month's resolving moved: noted again as it is now.
        renoteAlarm(i);
    }
    return -1;
}

int ScheduleTable::walkEnd() const
{
    // The clamp guards against a count from replaceAll that is larger than its array: a count of 5
    // with 4 slots gives 4, not 6.
    return std::clamp(m_count + 1, 0, static_cast<int>(m_slots.size()));
}
