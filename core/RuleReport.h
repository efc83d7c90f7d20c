#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/NameLineVerdict.h"

namespace quintolane {

// A NAME line that gave no names, with its line number counted from 1 and its text (the bytes of
// an 8-bit file as they are, UTF-8 for a 16-bit file).
struct UnusedNameLine {
    std::uint64_t lineNumber = 0;
    NameLineVerdict reason = NameLineVerdict::NoSlash;
    std::string text;
};

// What the rules did over a whole run. The counts are always kept; the lists of lines only when
// the run is asked for them (PassOptions::listLines), since they grow with the file.
struct RuleReport {
    std::uint64_t nameLinesUsed = 0;
    std::uint64_t givnRewritten = 0;
    std::uint64_t surnRewritten = 0;
    std::uint64_t unusedNameLineCount = 0;
    std::vector<UnusedNameLine> unusedNameLines;
};

}  // namespace quintolane
