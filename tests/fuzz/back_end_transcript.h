// SPDX-License-Identifier: GPL-3.0-or-later
// The transcript of one fuzz input: everything the simulation makes of it,
// written out as exact bits and texts, one result a line. back_end_transcript.cpp
// is compiled once against each back end of the extended arithmetic, its
// namespace `sim` renamed to sim_native and sim_portable (tests/fuzz/CMakeLists.txt),
// which gives the two functions below; fuzz_back_ends compares what they write.
//
// The input: the first byte picks the decimal separator, the other bytes are
// read three ways at once:
//  - as texts for ParseValue, one a line (split at each '\n');
//  - in groups of eight bytes as doubles (a signalling NaN made quiet) for
//    FormatValue and FormatRounded, whose texts are read back with ParseValue,
//    and each two neighbouring doubles for power();
//  - byte by byte as the user's actions on a simulation that starts like the
//    window: 0..100 moves the slider to that position (CellSimulation::step),
//    101..255 selects the level (byte - 101) mod 6 and shows its values.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace sim_native {
std::string transcript(const std::uint8_t* data, std::size_t size);
}

namespace sim_portable {
std::string transcript(const std::uint8_t* data, std::size_t size);
}
