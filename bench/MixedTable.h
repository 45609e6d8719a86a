#pragma once

#include "schedule/DateRules.h"
#include "schedule/ScheduleTable.h"

#include <QString>

// A table of every entry kind in turn, one date in five, spread over the
// years around the drawn month: the draw and the fill benchmarks read the
// same table, so that their figures compare. With alarms, every seventh
// entry carries one.
inline void fillMixedTable(ScheduleTable &table, int count, bool alarms = false)
{
    static const QString texts[] = {QStringLiteral("会議"), QStringLiteral("歯医者の予約、午後三時"),
                                    QStringLiteral("給料日"), QStringLiteral("燃えないゴミの日")};
    table.resetToEmpty();
    table.reserve(count + 2);
    for (int i = 0; i < count; ++i) {
        ScheduleEntry e;
        const int month = i % 12 + 1;
        const int day = i % 28 + 1;
        e.text = texts[i % 4];
        e.colorNumber = i % 16;
        if (alarms && i % 7 == 0)
            e.alarm = QStringLiteral("9:30");
        switch (i % 5) {
        case 0: // one date, spread over the years around the drawn one
            e.dateKey = DateRules::dateText(2020 + i % 10, month, day);
            break;
        case 1: // every year on a date
            e.dateKey = DateRules::dateText(9999, month, day);
            e.everyYear = true;
            break;
        case 2: // every year on the n-th weekday
            e.dateKey = DateRules::dateText(9999, month, 1);
            e.everyYear = true;
            e.weekNumber = i % 4 + 1;
            e.weekdayNumber = i % 7 + 1;
            break;
        case 3: // every month on a day
            e.dateKey = DateRules::dateText(9999, 1, i % 31 + 1);
            e.everyYear = e.everyMonth = true;
            break;
        default: // every month on the n-th weekday
            e.dateKey = DateRules::dateText(9999, 1, 1);
            e.everyYear = e.everyMonth = true;
            e.weekNumber = i % 4 + 1;
            e.weekdayNumber = i % 7 + 1;
            break;
        }
        table.append(e);
    }
}
