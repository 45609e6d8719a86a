// Times FillMonthList on the offscreen platform with 0, 1,000, 10,000 and
// 100,000 entries of mixed kinds, per fill, with the national days off
// hidden and shown. A fill should fit in one frame (16 ms) up to 10,000
// entries and grow linearly with the table, and showing the days off should
// cost no more than a tenth.

#include "MixedTable.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "monthlist/ListFrm.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>

using namespace Qt::StringLiterals;

namespace {

class NoCalendar : public CalendarControl
{
public:
    void DrawCalendarMonth(const QString &) override {}
    void UpdateCalendarZOrder() override {}
    void disableCalendar() override {}
    QWidget *calendarWindow() override { return &m_window; }

private:
    QWidget m_window;
};

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    NoCalendar calendar;
    std::printf("%10s %9s %8s %14s %14s %10s\n", "entries", "days off", "fills", "ms per fill", "slowest ms",
                "on / off");
    for (const int count : {0, 1000, 10000, 100000}) {
        double offPerFill = 0;
        for (const bool holidays : {false, true}) {
            AppState state;
            fillMixedTable(state.table, count, true);
            state.settings.NationalHolidays = holidays;
            state.ListMonth = u"2024/5/01"_s;
            state.SetDaysInMonth(state.ListMonth);
            ListFrm list(state, calendar, QDate(2024, 5, 20));
            list.show();
            QApplication::processEvents();

            // May and January carry days off, June none.
            const QString months[] = {u"2024/5/01"_s, u"2024/6/01"_s, u"2025/1/01"_s};
            const int fills = count >= 100000 ? 6 : 30;
            double slowest = 0;
            QElapsedTimer total;
            total.start();
            for (int i = 0; i < fills; ++i) {
                QElapsedTimer one;
                one.start();
                state.ListMonth = months[i % 3];
                state.SetDaysInMonth(state.ListMonth);
                list.refill();
                // The rows repaint as a frame would show them.
                QApplication::processEvents();
                slowest = std::max(slowest, one.nsecsElapsed() / 1e6);
            }
            const double perFill = total.nsecsElapsed() / 1e6 / fills;
            if (!holidays)
                offPerFill = perFill;
            std::printf("%10d %9s %8d %14.2f %14.2f", count, holidays ? "shown" : "hidden", fills, perFill,
                        slowest);
            if (holidays && offPerFill > 0)
                std::printf(" %10.3f", perFill / offPerFill);
            std::printf("\n");
        }
    }
    return 0;
}
