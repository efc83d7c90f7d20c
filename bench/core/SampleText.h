#pragma once

#include <string>
#include <vector>

#include "bench/core/SampleGedcom.h"
#include "core/CodeUnitText.h"
#include "core/LineSplitter.h"

// A sample held the way a run holds a file: one buffer of code units, and the lines as views into it.
namespace quintolane::bench {

template <typename CharT>
struct SampleText {
    Text<CharT> text;
    std::vector<TextView<CharT>> lines;

    SampleText(LineMix mix, std::size_t lineCount) {
        const std::string bytes = joinedWithCrLf(sampleLines(mix, lineCount));
        if constexpr (sizeof(CharT) == 1) {
            text = bytes;
        } else {
            text = widened(bytes);
        }
        LineCursor<CharT> cursor{TextView<CharT>(text)};
        TextView<CharT> line;
        while (cursor.next(line)) {
            lines.push_back(line);
        }
    }
};

// Enough lines to measure the loop rather than the set-up, few enough to stay in the caches
// the way a streamed file's current page does.
inline constexpr std::size_t kSampleLines = 100'000;

}  // namespace quintolane::bench
