#pragma once

#include "schedule/ScheduleTable.h"

#include <QStringList>

// One line per used slot, in walk order, so a whole table compares at once:
// "key|Y|M|week|weekday|text|colour|alarm" with Y and M the two flags.
inline QString describe(const ScheduleEntry &e)
{
    return QStringList{e.dateKey,
                       e.everyYear ? QStringLiteral("Y") : QString(),
                       e.everyMonth ? QStringLiteral("M") : QString(),
                       QString::number(e.weekNumber),
                       QString::number(e.weekdayNumber),
                       e.text,
                       QString::number(e.colorNumber),
                       e.alarm}
        .join(u'|');
}

inline QStringList dumpTable(const ScheduleTable &table)
{
    QStringList lines;
    table.forEachUsed([&lines](int, const ScheduleEntry &e) { lines << describe(e); });
    return lines;
}
