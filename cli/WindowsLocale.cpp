#include "cli/WindowsLocale.h"

namespace quintolane::cli {

namespace {

bool isFieldLetter(char c) {
    return c == 'h' || c == 'H' || c == 'm' || c == 's' || c == 't';
}

}  // namespace

std::string timeSeparatorFromWindowsPattern(std::string_view pattern) {
    std::size_t at = 0;
    bool inQuotes = false;
    // Past the hour field, outside quoted text ("''" is a quote of the text, in it or not).
    for (; at < pattern.size(); ++at) {
        if (pattern[at] == '\'' && at + 1 < pattern.size() && pattern[at + 1] == '\'') {
            ++at;
        } else if (pattern[at] == '\'') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (pattern[at] == 'h' || pattern[at] == 'H')) {
            break;
        }
    }
    while (at < pattern.size() && (pattern[at] == 'h' || pattern[at] == 'H')) {
        ++at;
    }
    // What stands before the next field, the quotes of quoted text taken away.
    std::string separator;
    for (; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '\'') {
            if (at + 1 < pattern.size() && pattern[at + 1] == '\'') {
                separator += '\'';
                ++at;
            } else {
                inQuotes = !inQuotes;
            }
        } else if (!inQuotes && isFieldLetter(c)) {
            return separator.empty() ? std::string(":") : separator;
        } else {
            separator += c;
        }
    }
    return ":";
}

}  // namespace quintolane::cli
