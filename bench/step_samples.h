// Helpers shared by the window benchmarks: the positions of a drag, per-step
// timing with a median, and a count of the paint events a widget receives.
#pragma once

#include <QEvent>
#include <QObject>

#include <sys/resource.h>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <vector>

#include "median.h"

namespace bench {

// One full drag: 100 steps from 0 to 100 and 100 steps back to 0, as the
// positions that each step reaches.
inline std::vector<int> DragPositions()
{
    std::vector<int> positions;
    for (int p = 1; p <= 100; ++p)
        positions.push_back(p);
    for (int p = 99; p >= 0; --p)
        positions.push_back(p);
    return positions;
}

// Times single steps with the steady clock, hands each duration to the
// benchmark as the iteration's manual time and keeps it, so that the run can
// report the median step beside the mean.
class StepSamples {
public:
    explicit StepSamples(benchmark::State& state) : state_(state)
    {
        samples_.reserve(static_cast<std::size_t>(std::min<benchmark::IterationCount>(
            state.max_iterations, 10'000'000)));
    }

    // Runs one step and records its duration. Kept out of line so that a
    // profiler can count exactly what is timed (callgrind --toggle-collect).
    template <class Step>
    [[gnu::noinline]] void time(Step&& step)
    {
        const auto start = std::chrono::steady_clock::now();
        step();
        const auto end = std::chrono::steady_clock::now();
        const double seconds = std::chrono::duration<double>(end - start).count();
        samples_.push_back(seconds);
        state_.SetIterationTime(seconds);
    }

    // Puts the median step, in microseconds, into the counter "median_us".
    void report()
    {
        state_.counters["median_us"] = Median(samples_) * 1e6;
    }

private:
    benchmark::State& state_;
    std::vector<double> samples_;
};

// Context switches of the calling thread so far. A step that waits for the
// toolkit's painting helper threads shows up here.
inline long ThreadContextSwitches()
{
    rusage usage{};
    getrusage(RUSAGE_THREAD, &usage);
    return usage.ru_nvcsw + usage.ru_nivcsw;
}

// Counts the paint events that reach the widgets it is installed on, so that
// a benchmark can show that its repaints really painted.
class PaintCounter : public QObject {
public:
    long count = 0;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
        return QObject::eventFilter(watched, event);
    }
};

}  // namespace bench
