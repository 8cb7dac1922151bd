// SPDX-License-Identifier: GPL-3.0-or-later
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
inline std::vector<int> dragPositions()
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
        state_.counters["median_us"] = medianOf(samples_) * 1e6;
    }

private:
    benchmark::State& state_;
    std::vector<double> samples_;
};

// Times a step and its reference in pairs, close together in time, so that a
// busy machine slows both alike: each iteration times the step (or a batch of
// steps) and then its reference (or a batch), the order swapped every other
// iteration. The step's time is the iteration's manual time. report() puts
// the median step ("median_us"), the median reference ("reference_us"), both
// per single step in microseconds, and the median of the pairs' ratios
// step / reference ("ratio") into the counters.
class PairedSamples {
public:
    explicit PairedSamples(benchmark::State& state) : state_(state) {}

    // Times one pair: `count` runs of step() and `referenceCount` runs of
    // reference(). between() runs after each of the two and is not timed.
    template <class Step, class Reference, class Between>
    void time(Step&& step, int count, Reference&& reference, int referenceCount,
              Between&& between)
    {
        double stepSeconds = 0;
        double referenceSeconds = 0;
        if (swapped_) {
            referenceSeconds = batch(reference, referenceCount);
            between();
            stepSeconds = batch(step, count);
            between();
        } else {
            stepSeconds = batch(step, count);
            between();
            referenceSeconds = batch(reference, referenceCount);
            between();
        }
        swapped_ = !swapped_;
        steps_.push_back(stepSeconds);
        references_.push_back(referenceSeconds);
        ratios_.push_back(stepSeconds / referenceSeconds);
        state_.SetIterationTime(stepSeconds * count);
    }

    void report()
    {
        state_.counters["median_us"] = medianOf(steps_) * 1e6;
        state_.counters["reference_us"] = medianOf(references_) * 1e6;
        state_.counters["ratio"] = medianOf(ratios_);
    }

private:
    // The time of one run of step() out of `count` runs in a row.
    template <class Step>
    [[gnu::noinline]] static double batch(Step& step, int count)
    {
        const auto start = std::chrono::steady_clock::now();
        for (int i = 0; i < count; ++i)
            step();
        const auto end = std::chrono::steady_clock::now();
        return std::chrono::duration<double>(end - start).count() / count;
    }

    benchmark::State& state_;
    std::vector<double> steps_, references_, ratios_;
    bool swapped_ = false;
};

// Context switches of the calling thread so far. A step that waits for the
// toolkit's painting helper threads shows up here.
inline long threadContextSwitches()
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
