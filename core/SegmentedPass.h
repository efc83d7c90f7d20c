#pragma once

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <memory>
#include <thread>
#include <vector>

#include "core/LinePass.h"
#include "core/LinePasses.h"
#include "core/NameSwapRules.h"
#include "core/OutputStream.h"
#include "core/PartCuts.h"
#include "core/PartOutput.h"
#include "core/PartWindow.h"
#include "core/TextWriter.h"
#include "core/platform/AddressWait.h"

// The same pass as processLines, shared among several threads. The text is cut into parts (see
// PartCuts.h) that the threads process ahead, a bounded number at a time, each with new rules; the
// calling thread writes, counts and reports them in their order, which is also where the observer
// gets its checkpoints, and processes parts itself whenever the next one to write is not ready.
// Nobody waits on anybody as long as there is work: the writing thread waits only when every part
// it could take is taken, and the others only when they are a whole window ahead of the writing.
//
// A part's output depends on what came before it only up to its first line at which the text may
// be cut (NameSwapRules::resetsNames): from there on the worker's output is right as it stands.
// Most parts start at such a line, since the cut is moved a few lines on to one when it lies near.
// For the others, the lines before that line are right as the worker made them when the rules
// carried in from the previous part hold nothing (NameSwapRules::holdsNothing); otherwise the
// calling thread goes over them again with those rules.
namespace quintolane::detail {

// The bytes of its own a part's output may hold: a little more than the part, as lines that end
// with LF or CR gain a byte. A part that needs more is processed by the writing thread instead,
// straight into the output.
template <typename CharT>
[[nodiscard]] constexpr std::size_t partBudgetBytes(std::size_t partUnits) noexcept {
    return partUnits * sizeof(CharT) / 4 * 5 + (std::size_t{64} << 10);
}

// The memory that the parts in flight may take together, at most.
inline constexpr std::size_t kInFlightBytes = std::size_t{48} << 20;

// Parts processed but not yet written, at most: as many as the memory of the parts in flight
// allows, so that a part that takes long (its thread put aside by the system) holds the others up
// as little as the bound allows. Never fewer than four, whatever the part size.
template <typename CharT>
[[nodiscard]] constexpr std::size_t partsInFlight(std::size_t partUnits) noexcept {
    const std::size_t slotBytes = partBudgetBytes<CharT>(partUnits) + PartOutput<CharT>::kLastLineBytes;
    return std::max<std::size_t>(kInFlightBytes / slotBytes, 4);
}

// With `chosen` or a review asked of the report, which both follow the record each line belongs to,
// a part's first lines before its first line at which the text may be cut are done again with the
// carried rules as soon as a record has begun: the new rules of the part did not see it begin.
template <typename CharT>
PassOutcome processInParts(const std::vector<PlannedPart<CharT>>& parts, LineBreaks breaks, std::size_t partUnits,
                           OutputStream& out, RunObserver& observer, RuleReport* report, ReportLists lists,
                           unsigned threads, ChosenRecords* chosen = nullptr, bool skipLines = true,
                           std::vector<std::shared_ptr<void>>* leftovers = nullptr) {
    // The whole text, whose long runs a part's output may reference.
    const TextView<CharT> whole(
        parts.front().text.data(),
        static_cast<std::size_t>(parts.back().text.data() - parts.front().text.data()) + parts.back().text.size());

    // Where part k is made: slot k % window, which part k + window takes over once k is written.
    struct Slot {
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
        bool full = false;  // its output outgrew the budget: the writing thread processes it
        std::exception_ptr error;
        // 1 + the index of the part made here, modulo 2^32, once it is complete.
        std::atomic<std::uint32_t> ready{0};
    };
    const std::size_t window = std::min(partsInFlight<CharT>(partUnits), parts.size());
    const std::size_t budget = partBudgetBytes<CharT>(partUnits);
    // Handed to `leftovers` once the pass is over, when it is given, rather than freed here.
    const auto slotStorage = std::make_shared<std::vector<Slot>>(window);
    std::vector<Slot>& slots = *slotStorage;
    // The slots' storage is taken here, before the threads start, and kept: the system maps new
    // memory under a lock of the whole process, which would hold up every thread that touches a
    // page it has not touched yet, the source's as much as its own.
    for (Slot& slot : slots) {
        slot.output.reset(whole, budget);
    }
    PartWindow claims(parts.size(), window);
    const auto readyMark = [](std::size_t k) { return static_cast<std::uint32_t>(k + 1); };
    // The part the writing thread sleeps on, so that whoever completes it knows to wake it.
    std::atomic<std::size_t> awaited{SIZE_MAX};

    const auto process = [&](std::size_t k) {
        Slot& slot = slots[k % window];  // this thread's alone until it is marked ready
        try {
            const TextView<CharT> text = parts[k].text;
            slot.output.reset(whole, budget);
            slot.full = false;
            slot.leadUnits = 0;
            slot.lead = {};
            slot.leadReport = {};
            slot.restReport = {};
            slot.error = nullptr;
            RunObserver silent;
            NameSwapRules<CharT> rules;
            if (!parts[k].startsAtCut) {
                slot.lead = passOver<CharT>(skipLines, text, breaks, rules, slot.output, silent,
                                            report != nullptr ? &slot.leadReport : nullptr, lists, chosen, true);
                slot.leadUnits = slot.lead.unitsDone;
                slot.full = slot.lead.writerFull;
            }
            if (!slot.full) {
                slot.leadEnd = slot.output.mark();
                slot.rest = passOver<CharT>(skipLines, text.substr(slot.leadUnits), breaks, rules, slot.output, silent,
                                            report != nullptr ? &slot.restReport : nullptr, lists, chosen);
                slot.full = slot.rest.writerFull;
                slot.rulesAfter = std::move(rules);
            }
        } catch (...) {
            slot.error = std::current_exception();
        }
        slot.ready.store(readyMark(k));
        if (awaited.load() == k) {
            platform::wakeOneWaiter(slot.ready);
        }
    };

    const auto work = [&] {
        for (;;) {
            std::size_t k = 0;
            const PartWindow::Claim claim = claims.claim(k);
            if (claim == PartWindow::Claim::AllTaken) {
                return;
            }
            if (claim == PartWindow::Claim::Full) {
                claims.waitForRoom();
                continue;
            }
            process(k);
        }
    };

    // Whatever way this function is left, the workers are told to stop and are waited for.
    struct Workers {
        std::vector<std::thread> threads;
        PartWindow& claims;
        ~Workers() {
            claims.cancel();
            for (std::thread& thread : threads) {
                thread.join();
            }
        }
    } workers{{}, claims};
    for (unsigned t = 1; t < threads; ++t) {
        workers.threads.emplace_back(work);
    }

    // Part k once it is ready; until then this thread processes parts of its own, and sleeps only
    // when every part it could take is taken.
    const auto waitFor = [&](std::size_t k) -> Slot& {
        Slot& slot = slots[k % window];
        while (slot.ready.load() != readyMark(k)) {
            std::size_t other = 0;
            if (claims.claim(other) == PartWindow::Claim::Part) {
                process(other);
                continue;
            }
            awaited.store(k);
            const std::uint32_t seen = slot.ready.load();
            if (seen != readyMark(k)) {
                platform::waitWhileEquals(slot.ready, seen);
            }
            awaited.store(SIZE_MAX);
        }
        return slot;
    };

    PassOutcome total;
    const bool followsRecords = chosen != nullptr || (report != nullptr && lists.review);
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
        Slot& part = waitFor(k);
        if (part.error) {
            std::rethrow_exception(part.error);
        }
        std::uint64_t partLines = 0;
        if (part.full) {
            // Its lines make far more than the part itself: they go straight to the output from here.
            TextWriter<CharT> writer(out);
            RuleReport partReport;
            const PassOutcome done = passOver<CharT>(skipLines, parts[k].text, breaks, carried, writer, silent,
                                                     report != nullptr ? &partReport : nullptr, lists, chosen);
            if (report != nullptr) {
                report->append(std::move(partReport), base);
            }
            takeStamp(done);
            partLines = done.lines;
        } else {
            std::uint64_t leadLines = part.lead.lines;
            const bool leadIsRight =
                part.leadUnits == 0 ||
                (carried.holdsNothing() && (!followsRecords || carried.recordHeader().data() == nullptr));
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
                const PassOutcome lead =
                    passOver<CharT>(skipLines, parts[k].text.substr(0, part.leadUnits), breaks, carried, writer, silent,
                                    report != nullptr ? &leadReport : nullptr, lists, chosen);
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
            partLines = leadLines + part.rest.lines;
        }
        const std::uint64_t end = base + partLines;
        for (; checkpoint < end; checkpoint += RunObserver::kProgressInterval) {
            observer.progress(checkpoint);
            if (checkpoint % RunObserver::kEventInterval == 0 && observer.stopRequested(checkpoint)) {
                total.stopped = true;
                return total;
            }
        }
        base = end;
        claims.setWritten(k + 1);
    }
    total.lines = base;
    if (leftovers != nullptr) {
        leftovers->push_back(slotStorage);
    }
    return total;
}

}  // namespace quintolane::detail
