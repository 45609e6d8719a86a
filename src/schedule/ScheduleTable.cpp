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
    m_alarmSlots.clear();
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
    Schedules[index].dateKey.clear();
    Schedules[index].alarm.clear();
}

void ScheduleTable::setAlarm(int index, const QString &alarm)
{
    if (index < 0 || index >= Schedules.size())
        return;
    syncAlarmSlots();
    Schedules[index].alarm = alarm;
    m_indexedData = Schedules.constData(); // the write may have detached a shared array
    if (!alarm.isEmpty())
        noteAlarm(index);
}

void ScheduleTable::noteAlarm(int index)
{
    const auto at = std::lower_bound(m_alarmSlots.begin(), m_alarmSlots.end(), index);
    if (at == m_alarmSlots.end() || *at != index)
        m_alarmSlots.insert(at, index);
}

void ScheduleTable::syncAlarmSlots()
{
    if (m_indexedSize != Schedules.size() || m_indexedData != Schedules.constData())
        findAlarms();
}

void ScheduleTable::findAlarms()
{
    m_alarmSlots.clear();
    for (int i = 0; i < Schedules.size(); ++i) {
        if (!Schedules.at(i).alarm.isEmpty())
            m_alarmSlots.push_back(i);
    }
    m_indexedSize = Schedules.size();
    m_indexedData = Schedules.constData();
}

int ScheduleTable::nextAlarmSlot(int from)
{
    syncAlarmSlots();
    const int end = walkEnd();
    for (auto at = std::lower_bound(m_alarmSlots.begin(), m_alarmSlots.end(), from);
         at != m_alarmSlots.end() && *at < end; ++at) {
        const ScheduleEntry &entry = Schedules.at(*at);
        if (!entry.alarm.isEmpty() && !entry.isFree())
            return *at;
    }
    return -1;
}

void ScheduleTable::pruneAlarmSlots()
{
    syncAlarmSlots();
    std::erase_if(m_alarmSlots, [this](int slot) {
        return slot >= Schedules.size() || Schedules.at(slot).alarm.isEmpty();
    });
}

int ScheduleTable::walkEnd() const
{
    return std::clamp(ScheduleCount + 1, 0, static_cast<int>(Schedules.size()));
}
