// Times DrawCalendarMonth on the offscreen platform with 0, 1,000, 10,000
// and 100,000 entries of mixed kinds, per draw, with the national days off
// hidden and shown. A draw should fit in one frame (16 ms) up to 10,000
// entries, and showing the days off should cost no more than a tenth.

#include "MixedTable.h"

#include "app/AppState.h"
#include "calendar/CalendarFrm.h"
#include "support/FakeDesktop.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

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
            fillMixedTable(state.table, count);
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
