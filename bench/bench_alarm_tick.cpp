// Times the calendar's ten-second tick with 0, 1,000, 10,000 and 100,000
// entries of a user's mix, none of them due: what the program spends while
// it only waits, per tick and per minute (six ticks). Ticks come one after
// the other ("warm") and, as in the running program after ten seconds of
// sleep, with the table gone from the processor's caches ("cold"): waiting
// costs what the tick's memory reads miss rather than what it computes.

#include "RealisticTable.h"

#include "app/AppState.h"
#include "calendar/AlarmTimer.h"
#include "support/FakeCalendarControl.h"
#include "support/ManualClock.h"
#include "support/ScriptedMessageBox.h"

#include <QApplication>
#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

namespace {

// Larger than the processor's caches: writing it all pushes the table out.
std::vector<unsigned char> g_scrub(64 * 1024 * 1024);
volatile unsigned g_scrubSink = 0;

void evictCaches()
{
    unsigned sum = 0;
    for (std::size_t i = 0; i < g_scrub.size(); i += 64)
        sum += ++g_scrub[i];
    g_scrubSink = g_scrubSink + sum;
}

struct TickFigures
{
    double perTickUs = 0;
    double slowestUs = 0;
};

template <typename Before>
TickFigures timeTicks(AlarmTimer &timer, ManualClock &clock, int ticks, Before before)
{
    TickFigures figures;
    double total = 0;
    for (int i = 0; i < ticks; ++i) {
        clock.advanceSeconds(AlarmTimer::IntervalMs / 1000);
        before();
        QElapsedTimer one;
        one.start();
        timer.tick();
        const double us = one.nsecsElapsed() / 1e3;
        figures.slowestUs = std::max(figures.slowestUs, us);
        total += us;
    }
    figures.perTickUs = total / ticks;
    return figures;
}

double msPerMinute(double perTickUs)
{
    return perTickUs * 60000 / AlarmTimer::IntervalMs / 1000;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    const QDateTime start(QDate(2024, 5, 12), QTime(9, 0));
    std::printf("%10s %8s %6s %12s %12s %12s %12s\n", "entries", "alarms", "cache", "ticks", "us per tick",
                "slowest us", "ms per 60 s");
    for (const int count : {0, 1000, 10000, 100000}) {
        QStringList log;
        AppState state;
        fillRealisticTable(state.table, count, start.date());
        int alarms = 0;
        state.table.forEachUsed([&alarms](int, const ScheduleEntry &e) { alarms += !e.alarm.isEmpty(); });
        state.CurrentDay = start.date().day();
        FakeCalendarControl calendar(state, log);
        ScriptedMessageBox messages;
        ManualClock clock(start);
        AlarmTimer timer(state, calendar, messages, clock);
        timer.tick(); // the first tick after the start-up

        // 600 warm and 100 cold ticks: 1 h 57 min from 9:00, the same day.
        const TickFigures warm = timeTicks(timer, clock, 600, [] {});
        const TickFigures cold = timeTicks(timer, clock, 100, evictCaches);
        if (!messages.shown().isEmpty() || !calendar.draws().isEmpty()) {
            std::fprintf(stderr, "an alarm rang or the day changed: the figures would not be of waiting\n");
            return 1;
        }
        std::printf("%10d %8d %6s %12d %12.2f %12.2f %12.3f\n", count, alarms, "warm", 600, warm.perTickUs,
                    warm.slowestUs, msPerMinute(warm.perTickUs));
        std::printf("%10s %8s %6s %12d %12.2f %12.2f %12.3f\n", "", "", "cold", 100, cold.perTickUs,
                    cold.slowestUs, msPerMinute(cold.perTickUs));
    }
    return 0;
}
