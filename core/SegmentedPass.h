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
#include "core/OutputStream.h"

// The same pass as processLines, shared among several threads. The text is cut before lines at
// which the rules forget or replace both remembered names, so that each part can start from empty
// names and give exactly what one pass over the whole text gives. Parts are processed ahead by the
// workers, a bounded number at a time, and written, counted and reported by the calling thread in
// their order, which is also where the observer gets its checkpoints.
namespace quintolane::detail {

// The start of the first line that begins after `from`.
template <typename CharT>
[[nodiscard]] std::size_t nextLineStart(TextView<CharT> text, std::size_t from) noexcept {
    for (std::size_t i = from; i < text.size(); ++i) {
        if (text[i] == CharT('\n')) {
            return i + 1;
        }
        if (text[i] == CharT('\r')) {
            return i + 1 < text.size() && text[i + 1] == CharT('\n') ? i + 2 : i + 1;
        }
    }
    return text.size();
}

// Parts of about `partUnits` code units; every part but the first starts with a line that
// resets the remembered names.
template <typename CharT>
[[nodiscard]] std::vector<TextView<CharT>> cutAtNameLines(TextView<CharT> text, std::size_t partUnits) {
    std::vector<TextView<CharT>> parts;
    std::size_t start = 0;
    std::size_t searchFrom = partUnits;
    while (searchFrom < text.size()) {
        const std::size_t limit = searchFrom + partUnits;
        const std::size_t lineStart = nextLineStart(text, searchFrom);
        LineCursor<CharT> cursor(text.substr(lineStart));
        TextView<CharT> line;
        std::size_t cut = TextView<CharT>::npos;
        while (cursor.next(line)) {
            const auto at = static_cast<std::size_t>(line.data() - text.data());
            if (at >= limit) {
                break;
            }
            if (NameSwapRules<CharT>::resetsNames(line)) {
                cut = at;
                break;
            }
        }
        if (cut == TextView<CharT>::npos) {
            searchFrom = limit;  // no such line near here: this part grows
            continue;
        }
        parts.push_back(text.substr(start, cut - start));
        start = cut;
        searchFrom = cut + partUnits;
    }
    parts.push_back(text.substr(start));
    return parts;
}

template <typename CharT>
PassOutcome processInParts(const std::vector<TextView<CharT>>& parts, bool swapBytes, OutputStream& out,
                           RunObserver& observer, RuleReport* report, bool listChanges, unsigned threads) {
    struct Part {
        std::string bytes;
        PassOutcome outcome;
        RuleReport report;
        std::exception_ptr error;
        bool done = false;
    };
    std::vector<Part> results(parts.size());
    std::mutex mutex;
    std::condition_variable changed;
    std::size_t nextPart = 0;
    std::size_t written = 0;
    bool cancelled = false;
    // Output buffers go back here once written and serve later parts: fresh memory for every part
    // would cost the system a page fault for every page of the result.
    std::vector<std::string> spareBuffers;
    const std::size_t ahead = threads + 2;  // parts processed but not yet written, at most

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
                if (!spareBuffers.empty()) {
                    results[k].bytes = std::move(spareBuffers.back());
                    spareBuffers.pop_back();
                }
            }
            Part& part = results[k];  // this worker's alone until it is marked done
            try {
                part.bytes.clear();
                part.bytes.reserve(parts[k].size() * sizeof(CharT) + parts[k].size() / 4 + 64);
                OutputStream stream(part.bytes);
                TextWriter<CharT> writer(stream, swapBytes);
                RunObserver silent;
                part.outcome = processLines<CharT>(parts[k], writer, silent, report != nullptr ? &part.report : nullptr,
                                                   listChanges);
                stream.flush();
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
    std::uint64_t base = 0;
    std::uint64_t checkpoint = 0;
    for (std::size_t k = 0; k < parts.size(); ++k) {
        {
            std::unique_lock lock(mutex);
            changed.wait(lock, [&] { return results[k].done; });
        }
        Part& part = results[k];
        if (part.error) {
            std::rethrow_exception(part.error);
        }
        out.write(part.bytes.data(), part.bytes.size());
        if (report != nullptr) {
            report->append(std::move(part.report), base);
        }
        if (part.outcome.lastStampMoment) {
            total.lastStampMoment = part.outcome.lastStampMoment;
        }
        const std::uint64_t end = base + part.outcome.lines;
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
            spareBuffers.push_back(std::move(part.bytes));
        }
        changed.notify_all();
    }
    total.lines = base;
    return total;
}

}  // namespace quintolane::detail
