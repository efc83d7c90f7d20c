#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "core/LinePass.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"
#include "core/OutputStream.h"
#include "core/PartOutput.h"
#include "core/TextWriter.h"

// The same pass as processLines, shared among several threads. The text is cut into parts of about
// the same size at line starts, wherever the lines fall, so that a text without NAME lines or with
// one huge line is shared out like any other, and the cutting is one walk over the text. The
// workers process the parts ahead, a bounded number at a time, each with new rules;
// the calling thread then writes, counts and reports them in their order, which is also where the
// observer gets its checkpoints.
//
// A part's output depends on what came before it only up to its first line at which the text may
// be cut (NameSwapRules::resetsNames): from there on the worker's output is right as it stands.
// Most parts start at such a line, since the cut is moved a few lines on to one when it lies near.
// For the others, the lines before that line are right as the worker made them when the rules
// carried in from the previous part hold nothing (NameSwapRules::holdsNothing); otherwise the
// calling thread goes over them again with those rules.
namespace quintolane::detail {

// The start of the first line that begins after `from`.
template <typename CharT>
[[nodiscard]] std::size_t nextLineStart(TextView<CharT> text, std::size_t from) noexcept {
    const std::size_t at = findLineBreak<CharT>(text.data(), from, text.size());
    if (at >= text.size()) {
        return text.size();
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
[[nodiscard]] std::vector<PlannedPart<CharT>> cutIntoParts(TextView<CharT> text, std::size_t partUnits) {
    partUnits = std::max<std::size_t>(partUnits, 1);
    std::vector<PlannedPart<CharT>> parts;
    std::size_t start = 0;
    bool startsAtCut = true;  // the text's start: nothing comes before it
    while (text.size() - start > partUnits) {
        std::size_t cut = nextLineStart(text, start + partUnits - 1);
        if (cut >= text.size()) {
            break;
        }
        bool atCut = false;
        LineCursor<CharT> cursor(text.substr(cut));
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

template <typename CharT>
PassOutcome processInParts(const std::vector<PlannedPart<CharT>>& parts, OutputStream& out, RunObserver& observer,
                           RuleReport* report, ReportLists lists, unsigned threads) {
    // The whole text, whose long runs a part's output may reference.
    const TextView<CharT> whole(
        parts.front().text.data(),
        static_cast<std::size_t>(parts.back().text.data() - parts.front().text.data()) + parts.back().text.size());
    struct Part {
        PartOutput<CharT> output;
        // The lines before the part's first line at which the text may be cut, made from empty
        // names, then the rest.
        std::size_t leadUnits = 0;
        typename PartOutput<CharT>::Mark leadEnd;
        PassOutcome lead;
        PassOutcome rest;
        RuleReport leadReport;
        RuleReport restReport;
        NameSwapRules<CharT> rulesAfter;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Part> results(parts.size());
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextPart = 0;
    std::size_t written = 0;
    bool cancelled = false;
    // Output storage goes back here once written and serves later parts: fresh memory for every
    // part would cost the system a page fault for every page of the result.
    std::vector<std::string> spareStorage;
    const std::size_t ahead = threads + 2;  // parts processed but not yet written, at most

    const auto process = [&](std::size_t k, Part& part) {
        const TextView<CharT> text = parts[k].text;
        // A part holding a long line references it: its own bytes stay near one part's worth.
        const std::size_t expected = std::min(text.size(), std::size_t{4} << 20) * sizeof(CharT) * 9 / 8 + 64;
        part.output.reset(whole, expected);
        RunObserver silent;
        NameSwapRules<CharT> rules;
        if (!parts[k].startsAtCut) {
            part.lead = processLines<CharT>(text, rules, part.output, silent,
                                            report != nullptr ? &part.leadReport : nullptr, lists, true);
            part.leadUnits = part.lead.unitsDone;
        }
        part.leadEnd = part.output.mark();
        part.rest = processLines<CharT>(text.substr(part.leadUnits), rules, part.output, silent,
                                        report != nullptr ? &part.restReport : nullptr, lists);
        part.rulesAfter = std::move(rules);
    };

    const auto work = [&] {
        for (;;) {
            std::size_t k = 0;
            {
                std::unique_lock lock(mutex);
                changed.wait(lock, [&] { return cancelled || nextPart >= parts.size() || nextPart < written + ahead; });
                if (cancelled || nextPart >= parts.size()) {
                    return;
                }
                k = nextPart++;
                if (!spareStorage.empty()) {
                    results[k].output.giveStorage(std::move(spareStorage.back()));
                    spareStorage.pop_back();
                }
            }
            Part& part = results[k];  // this worker's alone until it is marked done
            try {
                process(k, part);
            } catch (...) {
                part.error = std::current_exception();
            }
            {
                const std::lock_guard lock(mutex);
                part.done = true;
            }
            changed.notify_all();
        }
    };

    // Whatever way this function is left, the workers are told to stop and are waited for.
    struct Workers {
        std::vector<std::thread> threads;
        std::mutex& mutex;
        std::condition_variable& changed;
        bool& cancelled;
        ~Workers() {
            {
                const std::lock_guard lock(mutex);
                cancelled = true;
            }
            changed.notify_all();
            for (std::thread& thread : threads) {
                thread.join();
            }
        }
    } workers{{}, mutex, changed, cancelled};
    for (unsigned t = 0; t < threads; ++t) {
        workers.threads.emplace_back(work);
    }

    PassOutcome total;
    NameSwapRules<CharT> carried;  // the names as they stand at the start of the next part
    RunObserver silent;
    std::uint64_t base = 0;
    std::uint64_t checkpoint = 0;
    const auto takeStamp = [&total](const PassOutcome& outcome) {
        if (outcome.lastStampMoment) {
            total.lastStampMoment = outcome.lastStampMoment;
        }
    };
    for (std::size_t k = 0; k < parts.size(); ++k) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return results[k].done; });
        }
        Part& part = results[k];
        if (part.error) {
            std::rethrow_exception(part.error);
        }
        std::uint64_t leadLines = part.lead.lines;
        const bool leadIsRight = part.leadUnits == 0 || carried.holdsNothing();
        if (leadIsRight) {
            part.output.writeTo(out, {}, part.leadEnd);
            if (report != nullptr) {
                report->append(std::move(part.leadReport), base);
            }
            takeStamp(part.lead);
        } else {
            // What the rules carry in makes a difference to the part's first lines: they are done
            // again here.
            TextWriter<CharT> writer(out);
            RuleReport leadReport;
            const PassOutcome lead = processLines<CharT>(parts[k].text.substr(0, part.leadUnits), carried, writer,
                                                         silent, report != nullptr ? &leadReport : nullptr, lists);
            if (report != nullptr) {
                report->append(std::move(leadReport), base);
            }
            takeStamp(lead);
            leadLines = lead.lines;
        }
        part.output.writeTo(out, part.leadEnd, part.output.mark());
        if (report != nullptr) {
            report->append(std::move(part.restReport), base + leadLines);
        }
        takeStamp(part.rest);
        // After a cut line the part's own rules hold the right state; without one, they do when the
        // rules carried in held nothing, and otherwise the lines were done again with those.
        if (leadIsRight || part.leadUnits < parts[k].text.size()) {
            carried = std::move(part.rulesAfter);
        }

        const std::uint64_t end = base + leadLines + part.rest.lines;
        for (; checkpoint < end; checkpoint += RunObserver::kProgressInterval) {
            observer.progress(checkpoint);
            if (checkpoint % RunObserver::kEventInterval == 0 && observer.stopRequested(checkpoint)) {
                total.stopped = true;
                return total;
            }
        }
        base = end;
        {
            const std::lock_guard lock(mutex);
            written = k + 1;
            spareStorage.push_back(part.output.takeStorage());
            part = Part{};  // its reports and names are spent
        }
        changed.notify_all();
    }
    total.lines = base;
    return total;
}

}  // namespace quintolane::detail
