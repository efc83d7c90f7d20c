/*
 * Forwards each run() declared in LinePasses.h, with its arguments unchanged, to processLines or
 * processLinesSkipping. A file that includes this one can instantiate the templates, while one
 * that includes LinePasses.h alone gets calls that need an instantiation elsewhere to link.
 */
#pragma once

#include "core/LinePass.h"
#include "core/LinePasses.h"
#include "core/PartOutput.h"
#include "core/SkippingPass.h"
#include "core/SwappedUnit.h"
#include "core/TextWriter.h"

// The bodies of the passes of LinePasses.h, for the files that build them.
namespace quintolane::detail {

template <typename CharT, typename Writer>
PassOutcome PlainLinePass<CharT, Writer>::run(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules,
                                              Writer& writer, RunObserver& observer, RuleReport* report,
                                              ReportLists lists, ChosenRecords* chosen, bool stopBeforeCut) {
    return processLines<CharT>(text, breaks, rules, writer, observer, report, lists, chosen, stopBeforeCut);
}

// Has the same parameters, in the same order, as the plain pass: passOver() picks between them at
// run time, so a changed signature must change there too.
template <typename CharT, typename Writer>
PassOutcome SkippingLinePass<CharT, Writer>::run(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules,
                                                 Writer& writer, RunObserver& observer, RuleReport* report,
                                                 ReportLists lists, ChosenRecords* chosen, bool stopBeforeCut) {
    return processLinesSkipping<CharT>(text, breaks, rules, writer, observer, report, lists, chosen, stopBeforeCut);
}

}  // namespace quintolane::detail
