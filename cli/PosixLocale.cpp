/*
 * Walks a strftime pattern one conversion at a time until it meets the hour, and falls back to ":"
 * when none turns up.
 */
#include "cli/PosixLocale.h"

namespace quintolane::cli {

namespace {

// The end of the conversion that starts at `percent`, past its E or O modifier ("%OH").
std::size_t conversionEnd(std::string_view pattern, std::size_t percent) {
    std::size_t letter = percent + 1;
    if (letter < pattern.size() && (pattern[letter] == 'E' || pattern[letter] == 'O')) {
        ++letter;
    }
    // For a "%" that ends the pattern this is the pattern's size, so the caller reads the "%"
    // itself as the letter, which matches no case.
    return letter < pattern.size() ? letter + 1 : pattern.size();
}

}  // namespace

std::string timeSeparatorFromPattern(std::string_view pattern, std::string_view amPmPattern) {
    if (pattern == "%r") {
        pattern = amPmPattern.empty() ? std::string_view("%I:%M:%S %p") : amPmPattern;
    }
    std::size_t at = pattern.find('%');
    while (at != std::string_view::npos) {
        const std::size_t end = conversionEnd(pattern, at);
        const char letter = pattern[end - 1];
        if (letter == 'T' || letter == 'R') {
            return ":";
        }
        if (std::string_view("HIkl").find(letter) != std::string_view::npos) {
            // In "%H:%M" the hour ends at 2 and the next "%" is at 3, giving ":"; "%H%M" has
            // nothing between.
            const auto next = pattern.find('%', end);
            return next == std::string_view::npos || next == end ? std::string(":")
                                                                 : std::string(pattern.substr(end, next - end));
        }
        at = pattern.find('%', end);
    }
    return ":";
}

}  // namespace quintolane::cli
