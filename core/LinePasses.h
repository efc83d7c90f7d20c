#pragma once

#include "core/CodeUnitText.h"
#include "core/LineBreaks.h"
#include "core/LinePass.h"
#include "core/NameSwapRules.h"
#include "core/RecordChoice.h"
#include "core/RuleReport.h"
#include "core/RunObserver.h"

// The plain pass (processLines) and the skipping pass (processLinesSkipping) as the run calls them.
// Each is flattened into one long function, slow to build: every kind of code unit has them built
// once, each pass in a file of its own (*LinePassOf*.cpp, from LinePassBodies.h), for the two
// writers of the run (straight into the output, and into a part's output). Whoever runs them only
// calls them.
namespace quintolane::detail {

template <typename CharT, typename Writer>
struct PlainLinePass {
    static PassOutcome run(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules, Writer& writer,
                           RunObserver& observer, RuleReport* report, ReportLists lists, ChosenRecords* chosen,
                           bool stopBeforeCut);
};

template <typename CharT, typename Writer>
struct SkippingLinePass {
    static PassOutcome run(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules, Writer& writer,
                           RunObserver& observer, RuleReport* report, ReportLists lists, ChosenRecords* chosen,
                           bool stopBeforeCut);
};

// One pass over a run of lines, with the skipping pass or the plain one (`skipLines`).
template <typename CharT, typename Writer>
PassOutcome passOver(bool skipLines, TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules,
                     Writer& writer, RunObserver& observer, RuleReport* report, ReportLists lists,
                     ChosenRecords* chosen = nullptr, bool stopBeforeCut = false) {
    return skipLines ? SkippingLinePass<CharT, Writer>::run(text, breaks, rules, writer, observer, report, lists,
                                                            chosen, stopBeforeCut)
                     : PlainLinePass<CharT, Writer>::run(text, breaks, rules, writer, observer, report, lists, chosen,
                                                         stopBeforeCut);
}

}  // namespace quintolane::detail
