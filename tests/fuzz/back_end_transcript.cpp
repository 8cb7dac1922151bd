// SPDX-License-Identifier: GPL-3.0-or-later
// The transcript of a fuzz input with one back end (see back_end_transcript.h).
// Doubles are written as their bit patterns, extended numbers through
// extendedBits, texts as they are; a FloatError is written with its message.
#include "back_end_transcript.h"

#include <algorithm>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <iterator>
#include <string_view>

#include "cell_model.h"
#include "double_bits.h"
#include "extended_float.h"
#include "load_sweep.h"
#include "number_text.h"

// `sim` is the back end's own namespace here (sim_native or sim_portable).
namespace sim {

namespace {

const std::string_view separators[] = {",", ".", "\u066B", "\U0001F4A1"};

std::string bits(double x)
{
    return doubleBits(x);
}

// The result of a computation that may raise a FloatError.
template <class Compute>
std::string outcome(Compute&& compute)
{
    try {
        return compute();
    } catch (const FloatError& error) {
        return std::string("error:") + error.what();
    }
}

// What ParseValue reads from a text: the bits, or its message.
std::string parsed(std::string_view text, std::string_view separator)
{
    try {
        return extendedBits(ParseValue(text, separator));
    } catch (const ConvertError& error) {
        return std::string("rejected: ") + error.what();
    }
}

// The sweep's drawing: every line it draws runs between the stored operating
// points (and the origin), which the transcript holds already.
class NoCanvas : public CurveCanvas {
public:
    void setPen(Pen) override {}
    void DrawLine(double, double, double, double) override {}
};

}  // namespace

std::string transcript(const std::uint8_t* data, std::size_t size)
{
    std::string out;
    out.reserve(200 * size);
    if (size < 1)
        return out;
    const std::string_view separator = separators[data[0] % std::size(separators)];
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);

    for (std::size_t from = 0; from <= text.size();) {
        const std::size_t end = std::min(text.find('\n', from), text.size());
        out += "parse " + parsed(text.substr(from, end - from), separator) + "\n";
        from = end + 1;
    }

    double previous = 0;
    for (std::size_t at = 1; at + sizeof(double) <= size; at += sizeof(double)) {
        std::uint64_t raw = 0;
        std::memcpy(&raw, data + at, sizeof raw);
        // A signalling NaN becomes quiet: the program makes no other, and only
        // the x87 unit knows the difference (an invalid operation when one is
        // used; MPFR has a single kind of NaN).
        if ((raw & 0x7FF0000000000000) == 0x7FF0000000000000 && (raw & 0x000FFFFFFFFFFFFF) != 0)
            raw |= 0x0008000000000000;
        double x = 0;
        std::memcpy(&x, &raw, sizeof x);
        const std::string value = FormatValue(x, separator);
        out += "format " + bits(x) + " " + value + " " + parsed(value, separator) + " rounded " +
               outcome([&] {
                   const std::string rounded = FormatRounded(x, separator);
                   return rounded + " " + parsed(rounded, separator);
               }) +
               " power " + outcome([&] { return bits(power(previous, x)); }) + "\n";
        previous = x;
    }

    NoCanvas canvas;
    CellSimulation simulation;
    simulation.startLevelOne();
    const LevelTexts start = simulation.ShowLevelValues(separator);
    out += "start " + start.UL + " " + start.Ik + " " + start.MPP + "\n";
    for (std::size_t at = 1; at < size; ++at) {
        const int action = data[at];
        if (action <= 100) {
            const StepTexts t = simulation.step(action, canvas, separator);
            const SweepState& s = simulation.sweep();
            out += "step " + std::to_string(action) + " " + (t.MPP ? *t.MPP : std::string("-")) +
                   " " + t.R + " " + t.U + " " + t.I + " " + t.P + " | " + bits(s.LastI) + " " +
                   bits(s.LastU) + " " + bits(s.LastP) + " " + extendedBits(simulation.mppValue()) +
                   "\n";
        } else {
            const int level = (action - 101) % 6;
            simulation.selectLevel(level);
            const LevelTexts texts = simulation.ShowLevelValues(separator);
            out += "level " + std::to_string(level) + " IS " + bits(simulation.model().IS) + " " +
                   texts.UL + " " + texts.Ik + " " + texts.MPP + "\n";
        }
    }
    return out;
}

}  // namespace sim
