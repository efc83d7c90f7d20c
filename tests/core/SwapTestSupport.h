#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "core/CodeUnitText.h"

// Small builders for file bytes in the tests of the name swap.
namespace swaptest {

// Lines joined with `lineBreak` after each of them.
inline std::string joinLines(const std::vector<std::string>& lines, std::string_view lineBreak) {
    std::string bytes;
    for (const std::string& line : lines) {
        bytes += line;
        bytes += lineBreak;
    }
    return bytes;
}

// 8-bit text widened to UTF-16 code units in the given byte order (ASCII and Latin-1 only).
inline std::string utf16Bytes(std::string_view text, bool bigEndian, bool byteOrderMark) {
    std::string bytes;
    if (byteOrderMark) {
        bytes += bigEndian ? "\xFE\xFF" : "\xFF\xFE";
    }
    for (const char c : text) {
        const char low = c;
        const char high = '\0';
        bytes += bigEndian ? high : low;
        bytes += bigEndian ? low : high;
    }
    return bytes;
}

// 8-bit text as code units of another type, unit for unit.
template <typename CharT>
quintolane::Text<CharT> unitsOf(std::string_view bytes) {
    quintolane::Text<CharT> units;
    for (const char byte : bytes) {
        units.push_back(CharT(static_cast<char16_t>(static_cast<unsigned char>(byte))));
    }
    return units;
}

}  // namespace swaptest
