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
    // Past the hour field, outside quoted text.
    for (; at < pattern.size(); ++at) {
        if (pattern[at] == '\'') {
            inQuotes = !inQuotes;
        } else if (!inQuotes && (pattern[at] == 'h' || pattern[at] == 'H')) {
            break;
        }
    }
    while (at < pattern.size() && (pattern[at] == 'h' || pattern[at] == 'H')) {
        ++at;
    }
    // What stands before the next field, quotes taken away; two quotes stand for one.
    std::string separator;
    for (; at < pattern.size(); ++at) {
        const char c = pattern[at];
        if (c == '\'') {
            if (inQuotes && at + 1 < pattern.size() && pattern[at + 1] == '\'') {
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
