// Times DrawCalendarMonth on the offscreen platform with 0, 1,000, 10,000
// and 100,000 entries of mixed kinds, per draw, with the national days off
// hidden and shown. A draw should fit in one frame (16 ms) up to 10,000
// entries, and showing the days off should cost no more than a tenth. The
// two are drawn turn about, and the median draw is shown; the events a draw
// posts run after it, untimed, as the event loop would run them.

#include "MixedTable.h"
#include "OnOffTimings.h"

#include "app/AppState.h"
#include "calendar/CalendarFrm.h"
#include "support/FakeDesktop.h"

#include <QApplication>

#include <memory>

using namespace Qt::StringLiterals;

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    FakeDesktop desktop;
    desktop.readable = false;
    printOnOffHeader("draws");
    for (const int count : {0, 1000, 10000, 100000}) {
        std::unique_ptr<AppState> states[2];
        std::unique_ptr<CalendarFrm> calendars[2];
        for (int on = 0; on < 2; ++on) {
            states[on] = std::make_unique<AppState>();
            fillMixedTable(states[on]->table, count);
            states[on]->settings.NationalHolidays = on == 1;
            calendars[on] = std::make_unique<CalendarFrm>(*states[on], desktop);
            calendars[on]->setToday(QDate(2024, 5, 20));
            calendars[on]->show();
        }
        QApplication::processEvents();

        // May and January carry days off, June none.
        const QString months[] = {u"2024/5/01"_s, u"2024/6/01"_s, u"2025/1/01"_s};
        const int rounds = count >= 100000 ? 30 : 300;
        // The paint a draw asks for is not timed: the draw is.
        const OnOffFigures figures = timeOnOff(
            rounds, [&](bool on, int round) { calendars[on]->DrawCalendarMonth(months[round % 3]); },
            [] { QApplication::processEvents(); });
        printOnOff(count, rounds, figures);
    }
    return 0;
}
