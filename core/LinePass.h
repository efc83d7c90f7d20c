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

// What a pass does with the lines it is given, in order: the rules, the output (through a
// TextWriter, or anything with its writeLine and writeUnits), the report and the checkpoints. The
// clock is read once per 2500 lines, right after the lines it dates and before the caller gets
// control, and only when one of those lines lacks "SURN"; the stamp is formatted once, at the end.
// With `stopBeforeCut`, the pass ends before the first line at which the text may be cut (see
// NameSwapRules::resetsNames), leaving that line and the rest to another pass. A writer that can be
// full (a part's output, which has a budget) ends the pass when it is, after the line that filled it.
//
// Unchanged lines that already end with CR LF are written as one run of source units, up to the
// next line that differs.
template <typename CharT, typename Writer>
class LineSteps {
public:
    LineSteps(TextView<CharT> text, NameSwapRules<CharT>& rules, Writer& writer, RunObserver& observer,
              RuleReport* report, ReportLists lists, ChosenRecords* chosen, bool stopBeforeCut)
        : m_text(text),
          m_rules(rules),
          m_writer(writer),
          m_observer(observer),
          m_report(report),
          m_lists(lists),
          m_chosen(chosen),
          m_recordChanged(chosen == nullptr || chosen->changes({})),
          m_stopBeforeCut(stopBeforeCut),
          m_runStart(text.data()) {}

    // One line, through the rules; the line after it starts at `next`. False when the pass ends
    // here (see finish()).
    bool takeLine(TextView<CharT> line, std::size_t next) {
        const std::size_t lineEnd = offsetOf(line) + line.size();
        const bool endsWithCrLf = next == lineEnd + 2 && m_text[lineEnd] == CharT('\r');
        if (m_rules.leavesAloneNow(line)) {
            keep(line, endsWithCrLf);
            if (!m_undatedLineWithoutSurn && !contains<CharT>(line, kSurn)) {
                m_undatedLineWithoutSurn = true;
            }
        } else {
            if (m_stopBeforeCut && NameSwapRules<CharT>::resetsNames(line)) {
                m_outcome.unitsDone = offsetOf(line);
                m_endedEarly = true;
                return false;
            }
            LineEffects effects = m_rules.apply(line);
            // Every record the rules enter is asked about, so that the identifiers found are all known.
            const bool leftByChoice = m_chosen != nullptr && !recordChanged() && effects.rewritten;
            if (leftByChoice) {
                effects.rewritten = false;
                effects.givnRewritten = false;
                effects.surnRewritten = false;
            }
            if (!effects.rewritten) {
                keep(line, endsWithCrLf);
            } else {
                writeOnItsOwn(m_rules.rewrittenLine());
            }
            if (!m_undatedLineWithoutSurn &&
                !(effects.rewritten ? m_rules.rewrittenLine().contains(kSurn) : contains<CharT>(line, kSurn))) {
                m_undatedLineWithoutSurn = true;
            }
            if (m_report != nullptr && (effects.nameLine || effects.rewritten ||
                                        effects.translatedName != TranslatedName::None || leftByChoice)) {
                record<CharT>(*m_report, m_lists, effects, m_index, line, m_rules.rewrittenLine(),
                              m_rules.inPersonRecord(), m_rules.recordHeader(), leftByChoice);
            }
        }
        return afterLines(1, next);
    }

    // One line that no rule changes, whatever the rules hold, and that holds no "SURN": copied as it
    // is, without asking the rules.
    bool takeUnchangedLine(TextView<CharT> line, std::size_t next) {
        const std::size_t lineEnd = offsetOf(line) + line.size();
        keep(line, next == lineEnd + 2 && m_text[lineEnd] == CharT('\r'));
        m_undatedLineWithoutSurn = true;
        return afterLines(1, next);
    }

    // `count` whole lines, units [from, to) of the text, that end as lines end in a text of usual
    // breaks (at CR, LF or CR LF), that no rule changes and that hold no "SURN": each is written as
    // it is, CR LF after it, without the other steps of a line; by the writer at once when it can.
    // Otherwise a writer that fills up ends the pass after the line that filled it, as it would
    // line by line.
    bool takeUnchangedLines(std::size_t from, std::size_t to, std::uint64_t count) {
        if constexpr (requires { m_writer.writeLinesWithCrLf(m_text, from, to, count); }) {
            if (m_runLength != 0) {
                flushRun();
            }
            if (m_writer.writeLinesWithCrLf(m_text, from, to, count)) {
                m_undatedLineWithoutSurn = m_undatedLineWithoutSurn || count != 0;
                return afterLines(count, to);
            }
        }
        const CharT* units = m_text.data();
        std::size_t at = from;
        std::uint64_t taken = 0;
        while (at < to) {
            const std::size_t end = findLineBreak<CharT>(units, at, to);
            std::size_t next = end;
            if (end < to) {
                next += units[end] == CharT('\r') && end + 1 < to && units[end + 1] == CharT('\n') ? 2 : 1;
            }
            keep(TextView<CharT>(units + at, end - at), next == end + 2);
            ++taken;
            at = next;
            if constexpr (requires { m_writer.full(); }) {
                if (at < to && m_runLength == 0 && m_writer.full()) {
                    break;
                }
            }
        }
        m_undatedLineWithoutSurn = m_undatedLineWithoutSurn || taken != 0;
        return afterLines(taken, at);
    }

    // `count` whole lines, units [from, to) of the text, that all end with CR LF, that no rule
    // changes and that hold no "SURN": they join the run as they are.
    bool takeUnchangedRun(std::size_t from, std::size_t to, std::uint64_t count) {
        if (m_runLength == 0) {
            m_runStart = m_text.data() + from;
        }
        m_runLength += to - from;
        m_undatedLineWithoutSurn = m_undatedLineWithoutSurn || count != 0;
        return afterLines(count, to);
    }

    // The outcome, once every line is taken or a step said the pass ends.
    PassOutcome finish() {
        if (m_outcome.stopped) {
            return m_outcome;
        }
        if (m_runLength != 0) {
            flushRun();
        }
        if (!m_endedEarly) {
            m_outcome.unitsDone = m_text.size();
        }
        m_outcome.lines = m_index;
        if (m_undatedLineWithoutSurn) {
            m_outcome.lastStampMoment = std::time(nullptr);
        }
        return m_outcome;
    }

private:
    static constexpr auto kSurn = literal<CharT>("SURN");

    // Whether the run's choice changes the record the rules are in, asked once per record.
    bool recordChanged() {
        const TextView<CharT> header = m_rules.recordHeader();
        if (header.data() != m_decidedRecord) {
            m_decidedRecord = header.data();
            m_recordChanged = m_chosen->changes(
                identifierText<CharT>(NameSwapRules<CharT>::recordIdentifierOf(header), m_identifierStorage));
        }
        return m_recordChanged;
    }

    [[nodiscard]] std::size_t offsetOf(TextView<CharT> line) const noexcept {
        return static_cast<std::size_t>(line.data() - m_text.data());
    }

    void flushRun() {
        m_writer.writeUnits(TextView<CharT>(m_runStart, m_runLength));
        m_runLength = 0;
    }

    // A line as it is: it joins the run when it ends with CR LF, the one break the result has.
    void keep(TextView<CharT> line, bool endsWithCrLf) {
        if (endsWithCrLf) {
            if (m_runLength == 0) {
                m_runStart = line.data();
            }
            m_runLength += line.size() + 2;
        } else {
            writeOnItsOwn(line);
        }
    }

    // A line that cannot join the run: it differs from its source, or its break is not CR LF.
    template <typename LineText>
    void writeOnItsOwn(const LineText& lineText) {
        if (m_runLength != 0) {
            flushRun();
        }
        m_writer.writeLine(lineText);
    }

    // After `count` lines, the line after them starting at `next`: the checkpoints that follow
    // lines whose index is a multiple of 2500 (false when the observer asks to stop), then whether
    // the writer is full.
    bool afterLines(std::uint64_t count, std::size_t next) {
        m_index += count;
        while (m_nextCheckpoint < m_index) {
            if (m_undatedLineWithoutSurn) {
                m_outcome.lastStampMoment = std::time(nullptr);
                m_undatedLineWithoutSurn = false;
            }
            m_observer.progress(m_nextCheckpoint);
            if (m_nextCheckpoint % RunObserver::kEventInterval == 0 && m_observer.stopRequested(m_nextCheckpoint)) {
                m_outcome.stopped = true;
                return false;
            }
            m_nextCheckpoint += RunObserver::kProgressInterval;
        }
        if constexpr (requires { m_writer.full(); }) {
            if (m_runLength == 0 && m_writer.full()) {
                m_outcome.unitsDone = next;
                m_outcome.writerFull = true;
                m_endedEarly = true;
                return false;
            }
        }
        return true;
    }

    TextView<CharT> m_text;
    NameSwapRules<CharT>& m_rules;
    Writer& m_writer;
    RunObserver& m_observer;
    RuleReport* m_report;
    ReportLists m_lists;
    ChosenRecords* m_chosen;
    // The record the choice was last asked about, and its answer; before any record, the answer
    // for a record without an identifier.
    const CharT* m_decidedRecord = nullptr;
    bool m_recordChanged;
    std::string m_identifierStorage;
    bool m_stopBeforeCut;
    bool m_undatedLineWithoutSurn = false;
    bool m_endedEarly = false;
    std::uint64_t m_index = 0;
    std::uint64_t m_nextCheckpoint = 0;
    const CharT* m_runStart;
    std::size_t m_runLength = 0;
    PassOutcome m_outcome;
};

// One pass over the lines of `text`, which end as `breaks` says, with `rules`, which carry the
// remembered names in and out, a line at a time (see LineSteps). Most lines are left alone by the
// rules (NameSwapRules::leavesAloneNow): they take a short way, without the rules or the report.
//
// With `chosen`, the rules still run over every line, but a line they rewrite is written as it is
// when its record is not one the run changes: the decision is taken once per record, as the rules
// enter it.
template <typename CharT, typename Writer>
[[gnu::flatten]] PassOutcome processLines(TextView<CharT> text, LineBreaks breaks, NameSwapRules<CharT>& rules,
                                          Writer& writer, RunObserver& observer, RuleReport* report, ReportLists lists,
                                          ChosenRecords* chosen = nullptr, bool stopBeforeCut = false) {
    LineSteps<CharT, Writer> steps(text, rules, writer, observer, report, lists, chosen, stopBeforeCut);
    LineCursor<CharT> cursor(text, breaks);
    TextView<CharT> line;
    while (cursor.next(line) && steps.takeLine(line, cursor.position())) {
    }
    return steps.finish();
}

}  // namespace quintolane::detail
