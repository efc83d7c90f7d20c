#pragma once

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

#include "core/CodeUnitText.h"

// The small text, number, time and path helpers of the name swap.
namespace quintolane {

// The source text before the first occurrence of the separator; empty when the separator does not
// occur, when the source begins with it, or when either text is empty.
template <typename CharT>
[[nodiscard]] constexpr TextView<CharT> textBefore(TextView<CharT> source, TextView<CharT> separator) noexcept {
    if (separator.empty() || source.empty()) {
        return {};
    }
    const auto at = source.find(separator);
    return at == TextView<CharT>::npos ? TextView<CharT>{} : source.substr(0, at);
}

// The source text after the first occurrence of the separator; empty when the separator does not
// occur, when that occurrence ends the source, or when either text is empty.
template <typename CharT>
[[nodiscard]] constexpr TextView<CharT> textAfter(TextView<CharT> source, TextView<CharT> separator) noexcept {
    if (separator.empty() || source.empty()) {
        return {};
    }
    const auto at = source.find(separator);
    return at == TextView<CharT>::npos ? TextView<CharT>{} : source.substr(at + separator.size());
}

// Field number `index` (1-based) of the source cut at every separator; empty when there are fewer
// fields. A text with m separators has m + 1 fields, some of them possibly empty.
template <typename CharT>
[[nodiscard]] constexpr TextView<CharT> field(TextView<CharT> source, CharT separator, int index) noexcept {
    if (index < 1) {
        return {};
    }
    std::size_t start = 0;
    for (int k = 1; k < index; ++k) {
        const auto at = source.find(separator, start);
        if (at == TextView<CharT>::npos) {
            return {};
        }
        start = at + 1;
    }
    const auto end = source.find(separator, start);
    return source.substr(start, end == TextView<CharT>::npos ? TextView<CharT>::npos : end - start);
}

// The number in decimal digits grouped by three from the right with the given separator.
[[nodiscard]] std::string groupThousands(std::int64_t number, std::string_view thousandsSeparator);

// The whole seconds of the duration as two-digit hours (modulo 24), minutes and seconds joined by the
// time separator, counted from 00:00:00 whatever the locale's clock, then " et ", the remaining
// milliseconds and " millisecondes". Negative durations count as 0.
[[nodiscard]] std::string formatDuration(std::int64_t milliseconds, std::string_view timeSeparator = ":");

// The time stamp "_dd-mm-yy_hh-mm-ss" of a local date and time; independent of the locale.
[[nodiscard]] std::string fileStamp(const std::tm& localTime);

// The same for the current local date and time.
[[nodiscard]] std::string fileStamp();

// The same for a moment given in seconds since the epoch, converted to local time.
[[nodiscard]] std::string fileStamp(std::time_t moment);

// The folder of the running program file, ending with the path separator; on Windows in UTF-8.
[[nodiscard]] std::string programFolder();

}  // namespace quintolane
