// SPDX-License-Identifier: GPL-3.0-or-later
// The cell model and the number texts on their own: the arithmetic of one
// operating point and the conversions between numbers and display texts.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "cell_model.h"
#include "load_sweep.h"
#include "number_text.h"

namespace {

constexpr const char* comma = ",";

// Level 1 as the window starts with it.
sim::ModelState levelOne()
{
    sim::CellSimulation simulation;
    simulation.startLevelOne();
    return simulation.model();
}

// The load currents of slider positions 0 .. 100, clamped to Ik as the sweep
// clamps them.
std::vector<double> sweepCurrents(const sim::ModelState& model)
{
    std::vector<double> currents;
    for (int position = 0; position <= 100; ++position) {
        const double requested = sim::requestedCurrent(position);
        currents.push_back(requested >= model.Ik ? model.Ik : requested);
    }
    return currents;
}

// The numbers the displays show during a sweep: U, I, P and R of every position.
std::vector<double> displayedNumbers()
{
    const sim::ModelState model = levelOne();
    std::vector<double> numbers;
    for (double I : sweepCurrents(model)) {
        const double U = sim::VoltageAt(I, model);
        const double P = sim::power(U, I);
        numbers.insert(numbers.end(), {U, I, P});
        if (I != 0)
            numbers.push_back(static_cast<double>(static_cast<sim::Extended>(U) / I));
    }
    return numbers;
}

void BM_VoltageAt(benchmark::State& state)
{
    const sim::ModelState model = levelOne();
    const std::vector<double> currents = sweepCurrents(model);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim::VoltageAt(currents[k], model));
        if (++k == currents.size())
            k = 0;
    }
}
BENCHMARK(BM_VoltageAt);

void BM_Power(benchmark::State& state)
{
    const sim::ModelState model = levelOne();
    std::vector<std::pair<double, double>> points;
    for (double I : sweepCurrents(model))
        points.emplace_back(sim::VoltageAt(I, model), I);
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim::power(points[k].first, points[k].second));
        if (++k == points.size())
            k = 0;
    }
}
BENCHMARK(BM_Power);

void BM_FormatRounded(benchmark::State& state)
{
    const std::vector<double> numbers = displayedNumbers();
    std::size_t k = 0;
    for (auto _ : state) {
        std::string text = sim::FormatRounded(numbers[k], comma);
        benchmark::DoNotOptimize(text.data());
        if (++k == numbers.size())
            k = 0;
    }
}
BENCHMARK(BM_FormatRounded);

// The MPP rule reads back the text it has just written.
void BM_ParseValue(benchmark::State& state)
{
    std::vector<std::string> texts;
    for (double x : displayedNumbers())
        texts.push_back(sim::FormatRounded(x, comma));
    std::size_t k = 0;
    for (auto _ : state) {
        benchmark::DoNotOptimize(sim::ParseValue(texts[k], comma));
        if (++k == texts.size())
            k = 0;
    }
}
BENCHMARK(BM_ParseValue);

}  // namespace

BENCHMARK_MAIN();
