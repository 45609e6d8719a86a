// Times FillMonthList on the offscreen platform with 0, 1,000, 10,000 and
// 100,000 entries of mixed kinds, per fill, with the national days off
// hidden and shown. A fill should fit in one frame (16 ms) up to 10,000
// entries and grow linearly with the table, and showing the days off should
// cost no more than a tenth. The two are filled turn about, and the median
// fill is shown.

#include "MixedTable.h"
#include "OnOffTimings.h"

#include "app/AppState.h"
#include "app/CalendarControl.h"
#include "monthlist/ListFrm.h"

#include <QApplication>
#include <QWidget>

#include <memory>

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
    printOnOffHeader("fills");
    for (const int count : {0, 1000, 10000, 100000}) {
        std::unique_ptr<AppState> states[2];
        std::unique_ptr<ListFrm> lists[2];
        for (int on = 0; on < 2; ++on) {
            states[on] = std::make_unique<AppState>();
            AppState &state = *states[on];
            fillMixedTable(state.table, count, true);
            state.settings.NationalHolidays = on == 1;
            state.ListMonth = u"2024/5/01"_s;
            state.SetDaysInMonth(state.ListMonth);
            lists[on] = std::make_unique<ListFrm>(state, calendar, QDate(2024, 5, 20));
            lists[on]->show();
        }
        QApplication::processEvents();

        // May and January carry days off, June none.
        const QString months[] = {u"2024/5/01"_s, u"2024/6/01"_s, u"2025/1/01"_s};
        const int rounds = count >= 100000 ? 30 : 300;
        const OnOffFigures figures = timeOnOff(
            rounds,
            [&](bool on, int round) {
                AppState &state = *states[on];
                state.ListMonth = months[round % 3];
                state.SetDaysInMonth(state.ListMonth);
                lists[on]->refill();
                // The rows repaint as a frame would show them.
                QApplication::processEvents();
            },
            [] {});
        printOnOff(count, rounds, figures);
    }
    return 0;
}
