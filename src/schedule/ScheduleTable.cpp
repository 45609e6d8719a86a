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
}

int ScheduleTable::append(const ScheduleEntry &entry)
{
    ++ScheduleCount;
    if (Schedules.size() <= ScheduleCount)
        Schedules.resize(ScheduleCount + 1);
    Schedules[ScheduleCount] = entry;
    return ScheduleCount;
}

void ScheduleTable::remove(int index)
{
    if (index < 0 || index >= Schedules.size())
        return;
    Schedules[index].dateKey.clear();
    Schedules[index].alarm.clear();
}

int ScheduleTable::walkEnd() const
{
    return std::clamp(ScheduleCount + 1, 0, static_cast<int>(Schedules.size()));
}
