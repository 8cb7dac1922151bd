// SPDX-License-Identifier: GPL-3.0-or-later
// Writes the little JSON the page reads: strings, numbers, flat objects and
// lists. Strings are UTF-8 and stay so; only quotes, backslashes and control
// characters are escaped.
#pragma once

#include <string>
#include <string_view>

namespace json_text {

inline void appendString(std::string& out, std::string_view text)
{
    static const char hex[] = "0123456789abcdef";
    out += '"';
    for (const char c : text) {
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 0x20) {
            out += "\\u00";
            out += hex[byte >> 4];
            out += hex[byte & 0xf];
        } else {
            out += c;
        }
    }
    out += '"';
}

}  // namespace json_text
