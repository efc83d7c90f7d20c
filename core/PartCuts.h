#pragma once

#include <algorithm>
#include <cstddef>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/LineBreaks.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"

// Where the threaded pass cuts the text into parts: about the same size each, at line starts,
// wherever the lines fall, so that a text without NAME lines or with one huge line is shared out
// like any other, and the cutting is one walk over the text. A cut is moved a few lines on to a
// line at which the rules start afresh (NameSwapRules::resetsNames) when there is one near: a part
// that starts there owes nothing to the parts before it.
namespace quintolane::detail {

// The start of the first line that begins after `from`. In a text that ends its lines with LF CR
// that is taken after the whole run of CR and LF that the first break belongs to: inside such a
// run, where a pair begins depends on where the run began, however far back that is, but after
// its last unit a line starts whatever the pairs were.
template <typename CharT>
[[nodiscard]] std::size_t nextLineStart(TextView<CharT> text, std::size_t from, LineBreaks breaks) noexcept {
    std::size_t at = findLineBreak<CharT>(text.data(), from, text.size());
    if (at >= text.size()) {
        return text.size();
    }
    if (breaks == LineBreaks::LfCr) {
        while (at < text.size() && (text[at] == CharT('\r') || text[at] == CharT('\n'))) {
            ++at;
        }
        return at;
    }
    return text[at] == CharT('\r') && at + 1 < text.size() && text[at + 1] == CharT('\n') ? at + 2 : at + 1;
}

template <typename CharT>
struct PlannedPart {
    TextView<CharT> text;
    bool startsAtCut = false;  // its first line is one at which the text may be cut
};

// How many lines past a part's planned end are looked at for one at which the text may be cut.
inline constexpr int kLinesLookedAhead = 64;

// Parts of about `partUnits` code units each, cut at line starts.
template <typename CharT>
[[nodiscard]] std::vector<PlannedPart<CharT>> cutIntoParts(TextView<CharT> text, std::size_t partUnits,
                                                           LineBreaks breaks = LineBreaks::Usual) {
    partUnits = std::max<std::size_t>(partUnits, 1);
    std::vector<PlannedPart<CharT>> parts;
    std::size_t start = 0;
    bool startsAtCut = true;  // the text's start: nothing comes before it
    while (text.size() - start > partUnits) {
        std::size_t cut = nextLineStart(text, start + partUnits - 1, breaks);
        if (cut >= text.size()) {
            break;
        }
        bool atCut = false;
        LineCursor<CharT> cursor(text.substr(cut), breaks);
        TextView<CharT> line;
        for (int seen = 0; seen < kLinesLookedAhead && cursor.position() < partUnits && cursor.next(line); ++seen) {
            if (NameSwapRules<CharT>::resetsNames(line)) {
                cut = static_cast<std::size_t>(line.data() - text.data());
                atCut = true;
                break;
            }
        }
        parts.push_back({text.substr(start, cut - start), startsAtCut});
        start = cut;
        startsAtCut = atCut;
    }
    parts.push_back({text.substr(start), startsAtCut});
    return parts;
}

}  // namespace quintolane::detail
