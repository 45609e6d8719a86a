// Times DrawCalendarMonth on the offscreen platform with 0, 1,000, 10,000
// and 100,000 entries of mixed kinds, per draw, with the national days off
// hidden and shown. A draw should fit in one frame (16 ms) up to 10,000
// entries, and showing the days off should cost no more than a tenth.

#include "app/AppState.h"
#include "calendar/CalendarFrm.h"
#include "schedule/DateRules.h"
#include "support/FakeDesktop.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

void fillTable(ScheduleTable &table, int count)
{
    static const QString texts[] = {u"会議"_s, u"歯医者の予約、午後三時"_s, u"給料日"_s,
                                    u"燃えないゴミの日"_s};
    table.resetToEmpty();
    table.Schedules.reserve(count + 2);
    for (int i = 0; i < count; ++i) {
        ScheduleEntry e;
        const int month = i % 12 + 1;
        const int day = i % 28 + 1;
        e.text = texts[i % 4];
        e.colorNumber = i % 16;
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

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    FakeDesktop desktop;
    desktop.readable = false;
    std::printf("%10s %9s %8s %14s %14s %10s\n", "entries", "days off", "draws", "ms per draw", "slowest ms",
                "on / off");
    for (const int count : {0, 1000, 10000, 100000}) {
        double offPerDraw = 0;
        for (const bool holidays : {false, true}) {
            AppState state;
            fillTable(state.table, count);
            state.settings.NationalHolidays = holidays;
            CalendarFrm calendar(state, desktop);
            calendar.setToday(QDate(2024, 5, 20));
            calendar.show();
            QApplication::processEvents();

            // May and January carry days off, June none.
            const QString months[] = {u"2024/5/01"_s, u"2024/6/01"_s, u"2025/1/01"_s};
            const int draws = count >= 100000 ? 6 : 30;
            double slowest = 0;
            QElapsedTimer total;
            total.start();
            for (int i = 0; i < draws; ++i) {
                QElapsedTimer one;
                one.start();
                calendar.DrawCalendarMonth(months[i % 3]);
                slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
            }
            const double perDraw = total.nsecsElapsed() / 1e6 / draws;
            if (!holidays)
                offPerDraw = perDraw;
            std::printf("%10d %9s %8d %14.2f %14.2f", count, holidays ? "shown" : "hidden", draws, perDraw,
                        slowest);
            if (holidays && offPerDraw > 0)
                std::printf(" %10.3f", perDraw / offPerDraw);
            std::printf("\n");
        }
    }
    return 0;
}
