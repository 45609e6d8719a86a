#pragma once

// Times one step done with a switch off and on, the two taken turn about
// within each round so that the machine's ups and downs fall on both alike;
// the median per step and the slowest, and the ratio of the medians.

#include <QElapsedTimer>

#include <algorithm>
#include <cstdio>
#include <vector>

struct OnOffFigures
{
    double medianMs[2] = {};
    double slowestMs[2] = {};
};

namespace OnOffDetail {

inline double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n == 0 ? 0 : n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

} // namespace OnOffDetail

// step(on, round) does one step with the switch as given; settle(), untimed,
// follows each step (say, to let the events it posted run, as the program's
// event loop would).
template <typename Step, typename Settle> OnOffFigures timeOnOff(int rounds, Step step, Settle settle)
{
    std::vector<double> times[2];
    for (int round = 0; round < rounds; ++round) {
        // Off first in even rounds, on first in odd ones.
        for (int turn = 0; turn < 2; ++turn) {
            const bool on = (round + turn) % 2 == 1;
            QElapsedTimer timer;
            timer.start();
            step(on, round);
            times[on].push_back(timer.nsecsElapsed() / 1e6);
            settle();
        }
    }
    OnOffFigures figures;
    for (int on = 0; on < 2; ++on) {
        figures.medianMs[on] = OnOffDetail::median(times[on]);
        figures.slowestMs[on] = times[on].empty() ? 0 : *std::max_element(times[on].begin(), times[on].end());
    }
    return figures;
}

inline void printOnOffHeader(const char *steps)
{
    std::printf("%10s %9s %8s %14s %14s %10s\n", "entries", "days off", steps, "median ms", "slowest ms",
                "on / off");
}

inline void printOnOff(int entries, int rounds, const OnOffFigures &f)
{
    for (int on = 0; on < 2; ++on) {
        std::printf("%10d %9s %8d %14.2f %14.2f", entries, on ? "shown" : "hidden", rounds, f.medianMs[on],
                    f.slowestMs[on]);
        if (on && f.medianMs[0] > 0)
            std::printf(" %10.3f", f.medianMs[1] / f.medianMs[0]);
        std::printf("\n");
    }
}
