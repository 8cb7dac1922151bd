// SPDX-License-Identifier: GPL-3.0-or-later
// Prints, one per line, the exact results of computations with the extended
// arithmetic, so that a build with the native back end and one with the
// portable back end can be compared line by line (compare_back_ends.cmake).
//
//   float_dump reachable   every computation the program can reach: the six
//                          levels, every slider position in sweeps up and down
//                          and in single jumps between any two positions, the
//                          display texts, every text read back, the plot mapping
//   float_dump operations  +, -, *, /, comparisons, conversions to and from
//                          double and to an integer on random and edge operands,
//                          and the errors of exp and log at their edges
//   float_dump intermediates  the unstored extended results of exp and log
//                          (not compared: see intermediates() below)
//
// Numbers are printed as their bits: doubles in hexadecimal floating point,
// extended numbers through extendedBits. The last line counts the lines before.
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <functional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "cell_model.h"
#include "double_bits.h"
#include "extended_float.h"
#include "load_sweep.h"
#include "number_text.h"
#include "plot_mapping.h"

namespace {

using sim::Extended;

long lineCount = 0;

void line(const std::string& text)
{
    std::fputs(text.c_str(), stdout);
    std::fputc('\n', stdout);
    ++lineCount;
}

std::string bits(double x)
{
    return doubleBits(x);
}

std::string bits(const Extended& x)
{
    return sim::extendedBits(x);
}

std::string bits(const std::string& text)
{
    return text;
}

// The result of a checked computation: its text, or the error it raised.
template <class Compute>
std::string checked(Compute&& compute)
{
    try {
        return bits(sim::checkedFloat(compute));
    } catch (const sim::FloatError& error) {
        return std::string("error:") + error.what();
    }
}

// ----------------------------------------------------------------- reachable

// The plot as the window sets it up: 431 x 371 pixels, x from -0.1 to 1.5 A,
// y from -0.1 to 1 (V or W), the axes through 0.
constexpr int plotWidth = 431;
constexpr int plotHeight = 371;
constexpr double xMin = -0.1, xMax = 1.5, yMin = -0.1, yMax = 1, xAxis = 0, yAxis = 0;

// Records every coordinate the sweep draws, for the mapping section.
class RecordingCanvas : public sim::CurveCanvas {
public:
    std::set<double> xs{xMin, xMax, yAxis};
    std::set<double> ys{yMin, yMax, xAxis};
    void setPen(sim::Pen) override {}
    void DrawLine(double x1, double y1, double x2, double y2) override
    {
        xs.insert(x1);
        xs.insert(x2);
        ys.insert(y1);
        ys.insert(y2);
    }
};

std::set<std::string> writtenTexts;

std::string stepLine(const sim::StepTexts& t, const sim::CellSimulation& s)
{
    for (const std::string* text : {&t.R, &t.U, &t.I, &t.P})
        writtenTexts.insert(*text);
    if (t.MPP)
        writtenTexts.insert(*t.MPP);
    return (t.MPP ? *t.MPP : std::string("-")) + " " + t.R + " " + t.U + " " + t.I + " " + t.P +
           " | " + bits(s.sweep().LastI) + " " + bits(s.sweep().LastU) + " " +
           bits(s.sweep().LastP) + " " + bits(s.mppValue());
}

void reachable()
{
    RecordingCanvas canvas;
    const std::string separator = ",";

    for (int level = 0; level < 6; ++level) {
        const sim::CellLevel& cell = sim::LevelTable[level];
        line("level " + std::to_string(level + 1) + " IS " +
             checked([&] { return sim::SaturationCurrent(cell.UL, cell.Ik); }));
        sim::CellSimulation simulation;
        if (level == 0)
            simulation.startLevelOne();
        else
            simulation.selectLevel(level);
        const sim::LevelTexts texts = simulation.ShowLevelValues(separator);
        for (const std::string* text : {&texts.UL, &texts.Ik, &texts.MPP})
            writtenTexts.insert(*text);
        line("level texts " + texts.UL + " " + texts.Ik + " " + texts.MPP);

        // Every current the sweep can compute with, and what the model makes of it.
        for (int position = 0; position <= 100; ++position) {
            const double requested = sim::requestedCurrent(position);
            const double I = requested >= cell.Ik ? cell.Ik : requested;
            const double U = sim::VoltageAt(I, simulation.model());
            line("model " + std::to_string(level + 1) + " " + std::to_string(position) + " I " +
                 bits(requested) + " " + bits(I) + " U " + bits(U) + " P " +
                 checked([&] { return sim::power(U, I); }));
        }

        // Sweeps up and down from a fresh level.
        for (int position = 0; position <= 100; ++position)
            line("up " + std::to_string(level + 1) + " " + std::to_string(position) + " " +
                 stepLine(simulation.step(position, canvas, separator), simulation));
        for (int position = 100; position >= 0; --position)
            line("down " + std::to_string(level + 1) + " " + std::to_string(position) + " " +
                 stepLine(simulation.step(position, canvas, separator), simulation));

        // Single jumps between any two positions.
        for (int from = 0; from <= 100; ++from) {
            sim::CellSimulation jumps;
            jumps.selectLevel(level);
            (void)jumps.ShowLevelValues(separator);
            const std::string first = stepLine(jumps.step(from, canvas, separator), jumps);
            line("jump " + std::to_string(level + 1) + " " + std::to_string(from) + " " + first);
            for (int to = 0; to <= 100; ++to) {
                sim::CellSimulation jump = jumps;
                line("jump " + std::to_string(level + 1) + " " + std::to_string(from) + " " +
                     std::to_string(to) + " " +
                     stepLine(jump.step(to, canvas, separator), jump));
            }
        }
    }

    // What a failed step shows.
    for (const double x : {-1.0, 1.0})
        writtenTexts.insert(sim::FormatRounded(x, separator));

    // Every text written, read back with its separator, and with the others
    // the program may use.
    for (const std::string& text : writtenTexts) {
        std::string result = "parse " + text;
        for (const char* other : {",", ".", "\u066B"}) {
            std::string written = text;
            if (const auto comma = written.find(','); comma != std::string::npos)
                written.replace(comma, 1, other);
            try {
                result += " " + bits(sim::ParseValue(written, other));
            } catch (const sim::ConvertError&) {
                result += " not-a-number";
            }
        }
        line(result);
    }

    // The plot mapping of every coordinate drawn, the axes and arrows included.
    const double xScale = sim::axisScale(plotWidth, xMin, xMax);
    const double yScale = sim::axisScale(plotHeight, yMin, yMax);
    line("scales " + bits(xScale) + " " + bits(yScale));
    for (const double x : canvas.xs)
        line("x " + bits(x) + " " + checked([&] { return sim::mapX(x, xMin, xScale); }));
    for (const double y : canvas.ys)
        line("y " + bits(y) + " " +
             checked([&] { return sim::mapY(y, yMin, yScale, plotHeight); }));
}

// The extended results inside SaturationCurrent and VoltageAt that are never
// stored: the quotient UL / UT and its exp, the logarithm's argument and the
// logarithm. glibc's expl and logl are not correctly rounded, so these may
// differ in the last bit of the 64-bit significand even where every stored
// double agrees; this mode shows them and is not part of the comparison.
void intermediates()
{
    for (int level = 0; level < 6; ++level) {
        sim::CellSimulation simulation;
        simulation.selectLevel(level);
        const sim::CellLevel& cell = sim::LevelTable[level];
        const Extended x = cell.UL / sim::UT;
        line("level " + std::to_string(level + 1) + " UL/UT " + bits(x) + " exp " +
             bits(sim::extendedExp(x)));
        for (int position = 0; position <= 100; ++position) {
            const double requested = sim::requestedCurrent(position);
            const double I = requested >= cell.Ik ? cell.Ik : requested;
            const sim::ModelState& model = simulation.model();
            const Extended argument = (static_cast<Extended>(model.Ik) - I) / model.IS + 1;
            line("model " + std::to_string(level + 1) + " " + std::to_string(position) +
                 " ln-argument " + bits(argument) + " ln " + bits(sim::extendedLog(argument)));
        }
    }
}

// ---------------------------------------------------------------- operations

std::mt19937_64 random(20261215);

// 0 .. below - 1. Not std::uniform_int_distribution: its draws differ between
// C++ libraries, and the WebAssembly build's dump (libc++) must see the same
// operands as the native build's (libstdc++). The remainder's slight bias
// does not matter for test operands.
std::uint64_t uniform(std::uint64_t below)
{
    return random() % below;
}

// A significand with its top bit set whose low bits are often a tie pattern
// (a one followed by zeros) or all ones, the cases where rounding slips.
std::uint64_t significand()
{
    std::uint64_t s = random() | (std::uint64_t{1} << 63);
    switch (uniform(6)) {
    case 0: {
        const int k = static_cast<int>(uniform(64));  // ...1000 from bit k down
        s = (s >> k << k) | (std::uint64_t{1} << k);
        s &= ~((std::uint64_t{1} << k) - 1);
        s |= std::uint64_t{1} << 63;
        break;
    }
    case 1: {
        const int k = static_cast<int>(uniform(64));
        s |= (std::uint64_t{1} << k) - 1;  // ...0111
        break;
    }
    case 2:
        s = (std::uint64_t{1} << 63) | (uniform(8) << 60);  // few bits
        break;
    default:
        break;
    }
    return s;
}

// An exponent of the value's top bit (value in [2^e, 2^(e+1))): near 1, over
// the double range, near the top of the extended range, or subnormal.
int exponent()
{
    switch (uniform(6)) {
    case 0:
        return static_cast<int>(uniform(16)) - 8;
    case 1:
        return static_cast<int>(uniform(2200)) - 1100;  // doubles, subnormal ones too
    case 2:
        return 16383 - static_cast<int>(uniform(70));  // near the largest
    case 3:
        return -16382 - static_cast<int>(uniform(70));  // subnormal and near
    case 4:
        return static_cast<int>(uniform(200)) - 100;
    default:
        return static_cast<int>(uniform(32766)) - 16382;
    }
}

Extended operand()
{
    switch (uniform(40)) {
    case 0:
        return Extended(0.0);
    case 1:
        return -Extended(0.0);
    case 2:
        return Extended(INFINITY);
    case 3:
        return Extended(-INFINITY);
    case 4:
        return Extended(NAN);
    default:
        break;
    }
    const int e = exponent();
    std::uint64_t s = significand();
    // Below the smallest normal number, only the bits from 2^-16445 on exist.
    if (e < -16382) {
        const int lost = -16382 - e;
        if (lost >= 64)
            return sim::extendedFromParts(uniform(2), 1, -16445);
        s = s >> lost << lost;
    }
    return sim::extendedFromParts(uniform(2), s, e - 63);
}

// A second operand close to the first in magnitude, so that sums and
// differences cancel or round at a tie.
Extended neighbour(const Extended& a)
{
    const Extended b = operand();
    if (uniform(2) == 0)
        return b;
    // a + 2^k or a scaled by a small odd factor
    const int k = static_cast<int>(uniform(80)) - 40;
    return uniform(2) ? a * sim::extendedFromParts(false, 2 * uniform(8) + 1, k)
                      : sim::extendedFromParts(uniform(2), 1, k) + a;
}

void operations()
{
    constexpr int count = 40000;
    for (int i = 0; i < count; ++i) {
        const Extended a = operand();
        const Extended b = neighbour(a);
        const std::string in = bits(a) + " " + bits(b);
        line("add " + in + " " + checked([&] { return a + b; }));
        line("sub " + in + " " + checked([&] { return a - b; }));
        line("mul " + in + " " + checked([&] { return a * b; }));
        line("div " + in + " " + checked([&] { return a / b; }));
        line("cmp " + in + " " + checked([&] {
                 return std::to_string(a < b) + std::to_string(a <= b) + std::to_string(a > b) +
                        std::to_string(a >= b) + std::to_string(a == b) + std::to_string(a != b);
             }));
        line("to-double " + bits(a) + " " + checked([&] { return static_cast<double>(a); }));
        if (sim::extendedAbs(a) < sim::extendedFromParts(false, 1, 62)) {
            const Extended half = a * 0.5;  // ties to even at integer + 1/2
            line("llrint " + bits(half) + " " + std::to_string(sim::extendedLlrint(half)));
        }
    }
    // Doubles from bit patterns: zeros, subnormals, normals, infinities, NaN.
    for (int i = 0; i < count; ++i) {
        std::uint64_t raw = random();
        if (uniform(4) == 0)
            raw &= 0x800FFFFFFFFFFFFF;  // subnormal or zero
        if ((raw & 0x7FF0000000000000) == 0x7FF0000000000000 && (raw & 0x000FFFFFFFFFFFFF) != 0)
            raw |= 0x0008000000000000;  // a quiet NaN: the program makes no other
        double d = 0;
        std::memcpy(&d, &raw, sizeof d);
        line("from-double " + bits(d) + " " + checked([&] { return Extended(d); }) + " " +
             checked([&] { return static_cast<double>(Extended(d) * 3); }));
    }
    // The errors of exp and log at the edges of their domains. Only whether
    // and which error is raised is compared: glibc's results are not
    // correctly rounded, so their last bits may differ where no error is.
    const Extended edges[] = {
        Extended(0.0), -Extended(0.0), Extended(INFINITY), Extended(-INFINITY), Extended(NAN),
        Extended(1), Extended(-1), sim::extendedFromParts(false, 1, -16445),
        sim::extendedFromParts(true, 1, -16445), sim::extendedFromParts(false, ~std::uint64_t{0}, 16320),
        Extended(11356), Extended(11357), Extended(-11355), Extended(-11400), Extended(-11460)};
    const auto outcome = [](auto&& compute) {
        const std::string result = checked(compute);
        return result.starts_with("error:") ? result : std::string("no-error");
    };
    for (const Extended& x : edges) {
        line("exp " + bits(x) + " " + outcome([&] { return sim::extendedExp(x); }));
        line("log " + bits(x) + " " + outcome([&] { return sim::extendedLog(x); }));
    }
    // Integers into the extended format, exact.
    for (int i = 0; i < 1000; ++i) {
        const auto n = static_cast<long long>(random());
        line("from-integer " + std::to_string(n) + " " + bits(Extended(n)));
    }
}

}  // namespace

int main(int argc, char** argv)
{
    const std::string mode = argc > 1 ? argv[1] : "";
    if (mode == "reachable") {
        reachable();
    } else if (mode == "intermediates") {
        intermediates();
    } else if (mode == "operations") {
        operations();
    } else {
        std::fprintf(stderr, "usage: %s reachable|operations|intermediates\n", argv[0]);
        return 2;
    }
    std::printf("lines %ld\n", lineCount);
    return std::fflush(stdout) == 0 ? 0 : 1;
}
