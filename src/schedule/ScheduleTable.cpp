#include "schedule/ScheduleTable.h"

#include <algorithm>

ScheduleTable::ScheduleTable()
{
    resetToEmpty();
}

void ScheduleTable::resetToEmpty()
{
    Schedules = QVector<ScheduleEntry>(2);
    ScheduleCount = 0;
    m_alarms.clear();
    m_indexedSize = Schedules.size();
    m_indexedData = Schedules.constData();
}

int ScheduleTable::append(const ScheduleEntry &entry)
{
    syncAlarmSlots();
    ++ScheduleCount;
    if (Schedules.size() <= ScheduleCount)
        Schedules.resize(ScheduleCount + 1);
    Schedules[ScheduleCount] = entry;
    m_indexedSize = Schedules.size();
    m_indexedData = Schedules.constData();
    if (!entry.alarm.isEmpty())
        noteAlarm(ScheduleCount);
    return ScheduleCount;
}

void ScheduleTable::remove(int index)
{
    if (index < 0 || index >= Schedules.size())
        return;
    syncAlarmSlots();
    Schedules[index].dateKey.clear();
    Schedules[index].alarm.clear();
    m_indexedData = Schedules.constData(); // the write may have detached a shared array
    m_alarms.forget(index);
}

void ScheduleTable::setAlarm(int index, const QString &alarm)
{
    if (index < 0 || index >= Schedules.size())
        return;
    syncAlarmSlots();
    Schedules[index].alarm = alarm;
    m_indexedData = Schedules.constData(); // the write may have detached a shared array
    if (alarm.isEmpty())
        m_alarms.forget(index);
    else
        noteAlarm(index);
}

void ScheduleTable::noteAlarm(int index)
{
    m_alarms.note(index, AlarmRules::dueMoment(Schedules.at(index)));
}

void ScheduleTable::renoteAlarm(int index)
{
    const ScheduleEntry &entry = Schedules.at(index);
    if (entry.alarm.isEmpty() || entry.isFree())
        m_alarms.forget(index);
    else
        noteAlarm(index);
}

void ScheduleTable::syncAlarmSlots()
{
    if (m_indexedSize != Schedules.size() || m_indexedData != Schedules.constData())
        findAlarms();
}

void ScheduleTable::findAlarms()
{
    m_alarms.clear();
    for (int i = 0; i < Schedules.size(); ++i) {
        const ScheduleEntry &entry = Schedules.at(i);
        if (!entry.alarm.isEmpty())
            m_alarms.append(i, AlarmRules::dueMoment(entry));
    }
    m_indexedSize = Schedules.size();
    m_indexedData = Schedules.constData();
}

int ScheduleTable::nextDueAlarm(int from, const QDateTime &now)
{
    syncAlarmSlots();
    const AlarmRules::Moment at = AlarmRules::momentOf(now);
    const int end = walkEnd();
    for (int i = m_alarms.nextDue(from, end, at); i >= 0; i = m_alarms.nextDue(i + 1, end, at)) {
        if (AlarmRules::isAlarmDue(Schedules.at(i), now))
            return i;
        // Changed in place since it was noted (a recurring key moved, an
        // alarm emptied): noted again as it is now.
        renoteAlarm(i);
    }
    return -1;
}

int ScheduleTable::nextAlarmSlot(int from)
{
    syncAlarmSlots();
    const std::vector<int> &held = m_alarms.heldSlots();
    const int end = walkEnd();
    for (auto at = std::lower_bound(held.begin(), held.end(), from); at != held.end() && *at < end; ++at) {
        const ScheduleEntry &entry = Schedules.at(*at);
        if (!entry.alarm.isEmpty() && !entry.isFree())
            return *at;
    }
    return -1;
}

void ScheduleTable::pruneAlarmSlots()
{
    syncAlarmSlots();
    m_alarms.forgetIf(
        [this](int slot) { return slot >= Schedules.size() || Schedules.at(slot).alarm.isEmpty(); });
}

int ScheduleTable::walkEnd() const
{
    return std::clamp(ScheduleCount + 1, 0, static_cast<int>(Schedules.size()));
}
