#pragma once

#include <cstddef>

#include "core/CodeUnitText.h"
#include "core/LinePass.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"
#include "core/RecordChoice.h"
#include "core/RuleReport.h"
#include "core/RunObserver.h"
#include "core/SkippingLineCursor.h"

// The pass of processLines, with the same outcome in every respect, that goes over the lines no
// rule can touch without looking at them one by one. A line that holds none of the rules' tags
// (RuleTags.h) changes nothing while the rules hold no structure (NameSwapRules::holdsNoStructure),
// unless it starts a record, which makes them forget what they held: such lines are found by the
// skipping cursor (SkippingLineCursor.h) and handed on as one stretch, and of the records started
// among them only the last is given to the rules. The other lines take the plain pass's steps.
// With `chosen`, every line that starts with 0 takes them too, so that the run's choice is asked
// about every record, as in the plain pass, and knows every identifier the text holds.
namespace quintolane::detail {

// The lines that the cursor went over, to the steps: one run when they all end with CR LF, else
// a stretch at a time with their breaks made CR LF, or, in a text of LF CR breaks, one by one.
// False when the pass ends there.
template <typename CharT, typename Steps>
bool handOn(TextView<CharT> text, LineBreaks breaks, const typename SkippingLineCursor<CharT>::Skipped& skipped,
            Steps& steps) {
    if (skipped.allEndWithCrLf) {
        return steps.takeUnchangedRun(skipped.from, skipped.to, skipped.lines);
    }
    if (breaks == LineBreaks::Usual) {
        return steps.takeUnchangedLines(skipped.from, skipped.to, skipped.lines);
    }
    LineCursor<CharT> cursor(text.substr(skipped.from, skipped.to - skipped.from), breaks);
    TextView<CharT> line;
    while (cursor.next(line)) {
        if (!steps.takeUnchangedLine(line, skipped.from + cursor.position())) {
            return false;
        }
    }
    return true;
}

// The line that starts at `start`.
template <typename CharT>
[[nodiscard]] TextView<CharT> lineAt(TextView<CharT> text, std::size_t start) noexcept {
    return text.substr(start, findLineBreak<CharT>(text.data(), start, text.size()) - start);
}

template <typename CharT, typename Writer>
[[gnu::flatten]] PassOutcome processLinesSkipping(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules,
                                                  Writer& writer, RunObserver& observer, RuleReport* report,
                                                  ReportLists lists, ChosenRecords* chosen = nullptr,
                                                  bool stopBeforeCut = false) {
    LineSteps<CharT, Writer> steps(text, rules, writer, observer, report, lists, chosen, stopBeforeCut);
    SkippingLineCursor<CharT> cursor(text, breaks, stopBeforeCut || chosen != nullptr);
    typename SkippingLineCursor<CharT>::Skipped skipped;
    TextView<CharT> line;
    for (;;) {
        if (rules.holdsNoStructure()) {
            const bool lineFollows = cursor.skip(skipped);
            if (skipped.lines != 0) {
                if (!handOn(text, breaks, skipped, steps)) {
                    break;
                }
                if (skipped.lastRecordStart != SkippingLineCursor<CharT>::kNone) {
                    // Its effects are none: it holds no tag, and its text is copied already.
                    (void)rules.apply(lineAt(text, skipped.lastRecordStart));
                }
            }
            if (!lineFollows) {
                break;
            }
        }
        if (!cursor.next(line) || !steps.takeLine(line, cursor.position())) {
            break;
        }
    }
    return steps.finish();
}

}  // namespace quintolane::detail
