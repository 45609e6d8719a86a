// Times FillMonthList on the offscreen platform with 0, 1,000, 10,000 and
// 100,000 entries of mixed kinds, per fill, with the national days off
// hidden and shown. A fill should fit in one frame (16 ms) up to 10,000
// entries and grow linearly with the table, and showing the days off should
// cost no more than a tenth.

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "monthlist/ListFrm.h"
#include "schedule/DateRules.h"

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
        e.alarm = i % 7 == 0 ? u"9:30"_s : QString();
        switch (i % 5) {
        case 0: // one date, spread over the years around the listed one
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

    NoCalendar calendar;
    std::printf("%10s %9s %8s %14s %14s %10s\n", "entries", "days off", "fills", "ms per fill", "slowest ms",
                "on / off");
    for (const int count : {0, 1000, 10000, 100000}) {
        double offPerFill = 0;
        for (const bool holidays : {false, true}) {
            AppState state;
            fillTable(state.table, count);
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
