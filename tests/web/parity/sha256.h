// SPDX-License-Identifier: GPL-3.0-or-later
// SHA-256 of a byte string as 64 lower-case hex digits: the short name of a
// plot picture in the parity record, which the browser test computes for the
// canvas with Node's crypto module.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

namespace parity {

std::string sha256Hex(const std::uint8_t* bytes, std::size_t size);

}  // namespace parity
