// SPDX-License-Identifier: GPL-3.0-or-later
// Fuzz target that compares the two back ends of the extended arithmetic: the
// same input goes through the simulation built with the native back end (x87
// long double) and with the portable one (MPFR), and every result must come
// out the same, bit for bit and letter for letter: ParseValue on the input as
// text, FormatValue, FormatRounded and power() on the doubles in it, and a
// session of slider moves and level changes with its display texts, its state
// and the lines it draws (the input format is in back_end_transcript.h).
//
// What is compared is what the program stores and shows. The extended results
// inside VoltageAt and SaturationCurrent are not: glibc's logl and expl are not
// correctly rounded and may differ from MPFR's in the last bit before the
// result is rounded to the stored double. For the slider's positions the
// stored U still agrees; for currents between them it may not, so the session
// moves the slider only to its positions (docs/arithmetic.md, "The contract
// of the last bit").
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "back_end_transcript.h"

namespace {

// The line of `text` that holds the character at `at`.
std::string lineAt(std::string_view text, std::size_t at)
{
    std::size_t from = at;
    while (from > 0 && text[from - 1] != '\n')
        --from;
    const std::size_t end = text.find('\n', from);
    return std::string(text.substr(from, end == std::string_view::npos ? text.npos : end - from));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string native = sim_native::transcript(data, size);
    const std::string portable = sim_portable::transcript(data, size);
    if (native == portable)
        return 0;
    std::size_t at = 0;
    while (at < native.size() && at < portable.size() && native[at] == portable[at])
        ++at;
    const std::string first = lineAt(native, at);
    const std::string second = lineAt(portable, at);
    std::fprintf(stderr, "\nCHECK FAILED: the back ends differ\n  native:   %s\n  portable: %s\n",
                 first.c_str(), second.c_str());
    std::abort();
}
