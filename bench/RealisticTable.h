#pragma once

#include "schedule/DateRules.h"
#include "schedule/ScheduleTable.h"

#include <QDate>
#include <QString>

#include <random>

// A table of the kinds a user keeps, in the shares the start-up figures use:
// 55 % one-date entries over 1990 to 2035 (15 % of those after `today` with
// an alarm, so that none is due), 20 % every-year dates, 8 % every-year n-th
// weekdays, 12 % every-month days and 5 % every-month n-th weekdays. The same
// count gives the same table every time.
inline void fillRealisticTable(ScheduleTable &table, int count, const QDate &today)
{
    static const QString texts[] = {QStringLiteral("会議"),   QStringLiteral("歯医者の予約、午後三時"),
                                    QStringLiteral("給料日"), QStringLiteral("燃えないゴミの日"),
                                    QStringLiteral("誕生日"), QStringLiteral("プロジェクト定例")};
    std::mt19937 random(1);
    const auto between = [&random](int low, int high) {
        return std::uniform_int_distribution(low, high)(random);
    };
    table.resetToEmpty();
    table.reserve(count + 2);
    for (int i = 0; i < count; ++i) {
        ScheduleEntry e;
        e.text = texts[i % 6] + u' ' + QString::number(i);
        e.colorNumber = between(0, 15);
        const int kind = between(0, 99);
        const int month = between(1, 12);
        if (kind < 55) {
            const int year = between(1990, 2035);
            const int day = between(1, DateRules::daysInMonth(year, month));
            e.dateKey = DateRules::dateText(year, month, day);
            if (between(0, 99) < 15 && QDate(year, month, day) > today.addDays(1))
                e.alarm = QString::number(between(0, 23)) + u':' + QString::number(between(0, 59));
        } else if (kind < 75) {
            e.dateKey = DateRules::dateText(9999, month, between(1, DateRules::daysInMonth(2024, month)));
            e.everyYear = true;
        } else if (kind < 83) {
            e.dateKey = DateRules::dateText(9999, month, 1);
            e.everyYear = true;
            e.weekNumber = between(1, 4);
            e.weekdayNumber = between(1, 7);
        } else if (kind < 95) {
            e.dateKey = DateRules::dateText(9999, 1, between(1, 31));
            e.everyYear = e.everyMonth = true;
        } else {
            e.dateKey = DateRules::dateText(9999, 1, 1);
            e.everyYear = e.everyMonth = true;
            e.weekNumber = between(1, 4);
            e.weekdayNumber = between(1, 7);
        }
        table.append(e);
    }
}
