/*
 * Converts between UTF-16 and UTF-8 by calling the system twice, once to measure and once to fill.
 * A failed measure gives an empty string.
 */
#include "core/platform/windows/WideText.h"

#include <windows.h>

namespace quintolane::platform {

std::string utf8FromWide(std::wstring_view wide) {
    // The system call treats a length of zero as an error, so empty text is answered here.
    if (wide.empty()) {
        return {};
    }
    const int length = static_cast<int>(wide.size());
    // Given an explicit length, the call neither needs nor counts a terminating null: "é" is one
    // unit and measures 2 bytes.
    const int bytes = ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, nullptr, 0, nullptr, nullptr);
    std::string text(static_cast<std::size_t>(bytes > 0 ? bytes : 0), '\0');
    if (bytes > 0) {
        ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), length, text.data(), bytes, nullptr, nullptr);
    }
    return text;
}

std::wstring wideFromUtf8(std::string_view text) {
    if (text.empty()) {
        return {};
    }
    const int length = static_cast<int>(text.size());
    const int units = ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, nullptr, 0);
    std::wstring wide(static_cast<std::size_t>(units > 0 ? units : 0), L'\0');
    if (units > 0) {
        ::MultiByteToWideChar(CP_UTF8, 0, text.data(), length, wide.data(), units);
    }
    return wide;
}

}  // namespace quintolane::platform
