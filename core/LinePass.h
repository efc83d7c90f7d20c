#pragma once

#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <type_traits>

#include "core/CodeUnitText.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"
#include "core/RecordChoice.h"
#include "core/RewrittenText.h"
#include "core/RuleReport.h"
#include "core/RunObserver.h"
#include "core/TextWriter.h"
#include "core/Utf16.h"

// One pass of the rules over a run of lines: each line is written out as the rules leave it, the
// observer gets its checkpoints, and the moment of the last line without "SURN" is noted.
namespace quintolane::detail {

template <typename CharT>
std::string reportText(TextView<CharT> line) {
    if constexpr (sizeof(CharT) == 1) {
        return std::string(line);
    } else if constexpr (std::is_same_v<CharT, char16_t>) {
        return utf8FromUtf16(line);
    } else {
        std::u16string units(line.size(), u'\0');
        for (std::size_t i = 0; i < line.size(); ++i) {
            units[i] = static_cast<char16_t>(unitValue(line[i]));
        }
        return utf8FromUtf16(units);
    }
}

// Which lists the report keeps beside its counts. They grow with the file, so each is kept only
// when it is asked for.
struct ReportLists {
    bool unusedNameLines = false;  // RuleReport::unusedNameLines
    bool changes = false;          // RuleReport::rewrittenLines
    // RuleReport::reviewEntries, whose places count from `textStart`, the first unit of the text.
    bool review = false;
    const void* textStart = nullptr;
};

// The identifier of a record as the choice of a run names it: the units of an 8-bit text as they
// are, UTF-8 for a 16-bit one (made in `storage`).
template <typename CharT>
std::string_view identifierText(TextView<CharT> identifier, std::string& storage) {
    if constexpr (sizeof(CharT) == 1) {
        return identifier;
    } else {
        storage = reportText<CharT>(identifier);
        return storage;
    }
}

// Counts what the rules did to a line, `rewritten` being its new text when it has one, and lists it
// where the report is asked to. `header` is the line of level 0 of the line's record, `leftByChoice`
// whether the rules rewrote the line but the run's choice left its record alone.
template <typename CharT>
void record(RuleReport& report, ReportLists lists, const LineEffects& effects, std::uint64_t index,
            TextView<CharT> line, const RewrittenText<CharT>& rewritten, bool inPersonRecord, TextView<CharT> header,
            bool leftByChoice) {
    if (effects.nameLine) {
        if (*effects.nameLine == NameLineVerdict::Used) {
            ++report.nameLinesUsed;
        } else {
            ++report.unusedNameLineCount;
            if (lists.unusedNameLines) {
                report.unusedNameLines.push_back(
                    {index + 1, *effects.nameLine, reportText<CharT>(line), inPersonRecord});
            }
        }
    }
    if (effects.translatedName != TranslatedName::None) {
        ++(effects.translatedName == TranslatedName::GivesNames ? report.translatedNamesUsed
                                                                : report.translatedNamesUnused);
    }
    report.givnRewritten += effects.givnRewritten ? 1 : 0;
    report.surnRewritten += effects.surnRewritten ? 1 : 0;
    report.leftByChoice += leftByChoice ? 1 : 0;
    if (lists.changes && effects.rewritten) {
        report.rewrittenLines.push_back(
            {index + 1, reportText<CharT>(line), reportText<CharT>(TextView<CharT>(rewritten.joined()))});
    }
    if (lists.review && (effects.nameLine || effects.rewritten || effects.translatedName != TranslatedName::None)) {
        const auto* start = static_cast<const CharT*>(lists.textStart);
        ReviewEntry entry;
        entry.lineOffset = static_cast<std::uint64_t>(line.data() - start);
        entry.recordOffset =
            header.data() == nullptr ? ReviewEntry::kNoRecord : static_cast<std::uint64_t>(header.data() - start);
        entry.numberAndFlags = (index + 1) | (effects.rewritten ? ReviewEntry::kRewritten : 0) |
                               (inPersonRecord ? ReviewEntry::kInPersonRecord : 0);
        report.reviewEntries.push_back(entry);
    }
}

struct PassOutcome {
    bool stopped = false;
    std::uint64_t lines = 0;
    // The moment, to the second, at which the last line without "SURN" was processed.
    std::optional<std::time_t> lastStampMoment;
    // Code units of the text gone through: all of them, unless the pass stopped before a line at
    // which the text may be cut, or because the writer was full.
    std::size_t unitsDone = 0;
    // The pass stopped because the writer holds as much as it may (a writer with full()).
    bool writerFull = false;
};

// One pass over the lines of `text`, which end as `breaks` says, with `rules`, which carry the
// remembered names in and out: rules, output (through a TextWriter, or anything with its writeLine
// and writeUnits) and checkpoints. The clock is read once per 2500 lines, right after the lines it dates and before the
// caller gets control, and only when one of those lines lacks "SURN"; the stamp is formatted once, at the end. With
// `stopBeforeCut`, the pass ends before the first line at which the text may be cut (see
// NameSwapRules::resetsNames), leaving that line and the rest to another pass. A writer that can be
// full (a part's output, which has a budget) ends the pass when it is, after the line that filled it.
//
// Most lines are left alone by the rules (NameSwapRules::leavesAloneNow): they take a short way,
// without the rules or the report.
//
// With `chosen`, the rules still run over every line, but a line they rewrite is written as it is
// when its record is not one the run changes: the decision is taken once per record, as the rules
// enter it.
template <typename CharT, typename Writer>
[[gnu::flatten]] PassOutcome processLines(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules,
                                          Writer& writer, RunObserver& observer, RuleReport* report, ReportLists lists,
                                          ChosenRecords* chosen = nullptr, bool stopBeforeCut = false) {
    static constexpr auto kSurn = literal<CharT>("SURN");
    LineCursor<CharT> cursor(text, breaks);
    // Only a CR LF break is the one the result has: an LF CR pair is two units as well.
    const bool pairsMayBeLfCr = breaks == LineBreaks::LfCr;
    PassOutcome outcome;
    TextView<CharT> line;
    bool undatedLineWithoutSurn = false;
    bool stoppedEarly = false;
    std::uint64_t index = 0;
    std::uint64_t untilProgress = 0;
    std::uint64_t untilEvents = 0;
    // The record the choice was last asked about, and its answer; before any record, the answer
    // for a record without an identifier.
    const CharT* decidedRecord = nullptr;
    bool recordChanged = chosen == nullptr || chosen->changes({});
    std::string identifierStorage;

    // Unchanged lines that already end with CR LF are written as one run of source units, up to
    // the next line that differs.
    const CharT* runStart = text.data();
    std::size_t runLength = 0;
    const auto flushRun = [&] {
        writer.writeUnits(TextView<CharT>(runStart, runLength));
        runLength = 0;
    };
    const auto addToRun = [&](TextView<CharT> unchanged) {
        if (runLength == 0) {
            runStart = unchanged.data();
        }
        runLength += unchanged.size() + 2;
    };
    // A line that cannot join the run: it differs from its source, or its break is not CR LF.
    const auto writeOnItsOwn = [&](const auto& lineText) {
        if (runLength != 0) {
            flushRun();
        }
        writer.writeLine(lineText);
    };

    // Checkpoints, after every line whose index is a multiple of 2500: false when the observer asks
    // to stop.
    const auto checkpoint = [&] {
        untilProgress = RunObserver::kProgressInterval;
        if (undatedLineWithoutSurn) {
            outcome.lastStampMoment = std::time(nullptr);
            undatedLineWithoutSurn = false;
        }
        observer.progress(index);
        if (untilEvents == 0) {
            untilEvents = RunObserver::kEventInterval / RunObserver::kProgressInterval;
            if (observer.stopRequested(index)) {
                return false;
            }
        }
        --untilEvents;
        return true;
    };

    while (cursor.next(line)) {
        const std::size_t lineEnd = static_cast<std::size_t>(line.data() - text.data()) + line.size();
        const bool endsWithCrLf = cursor.position() == lineEnd + 2 && (!pairsMayBeLfCr || text[lineEnd] == CharT('\r'));
        if (rules.leavesAloneNow(line)) {
            if (endsWithCrLf) {
                addToRun(line);
            } else {
                writeOnItsOwn(line);
            }
            if (!undatedLineWithoutSurn && !contains<CharT>(line, kSurn)) {
                undatedLineWithoutSurn = true;
            }
        } else {
            if (stopBeforeCut && NameSwapRules<CharT>::resetsNames(line)) {
                outcome.unitsDone = static_cast<std::size_t>(line.data() - text.data());
                stoppedEarly = true;
                break;
            }
            LineEffects effects = rules.apply(line);
            bool leftByChoice = false;
            if (chosen != nullptr) {
                const TextView<CharT> header = rules.recordHeader();
                if (header.data() != decidedRecord) {
                    decidedRecord = header.data();
                    recordChanged = chosen->changes(
                        identifierText<CharT>(NameSwapRules<CharT>::recordIdentifierOf(header), identifierStorage));
                }
                if (effects.rewritten && !recordChanged) {
                    effects.rewritten = false;
                    effects.givnRewritten = false;
                    effects.surnRewritten = false;
                    leftByChoice = true;
                }
            }
            if (!effects.rewritten && endsWithCrLf) {
                addToRun(line);
            } else if (effects.rewritten) {
                writeOnItsOwn(rules.rewrittenLine());
            } else {
                writeOnItsOwn(line);
            }
            if (!undatedLineWithoutSurn &&
                !(effects.rewritten ? rules.rewrittenLine().contains(kSurn) : contains<CharT>(line, kSurn))) {
                undatedLineWithoutSurn = true;
            }
            if (report != nullptr && (effects.nameLine || effects.rewritten ||
                                      effects.translatedName != TranslatedName::None || leftByChoice)) {
                record<CharT>(*report, lists, effects, index, line, rules.rewrittenLine(), rules.inPersonRecord(),
                              rules.recordHeader(), leftByChoice);
            }
        }
        if (untilProgress == 0 && !checkpoint()) {
            outcome.stopped = true;
            return outcome;
        }
        --untilProgress;
        ++index;
        if constexpr (requires { writer.full(); }) {
            if (runLength == 0 && writer.full()) {
                outcome.unitsDone = cursor.position();
                outcome.writerFull = true;
                stoppedEarly = true;
                break;
            }
        }
    }
    if (runLength != 0) {
        flushRun();
    }
    if (!stoppedEarly) {
        outcome.unitsDone = text.size();
    }
    outcome.lines = index;
    if (undatedLineWithoutSurn) {
        outcome.lastStampMoment = std::time(nullptr);
    }
    return outcome;
}

}  // namespace quintolane::detail
