#include "core/TextSurvey.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/BreakBits.h"
#include "core/CodeUnitText.h"
#include "core/LineSplitter.h"
#include "core/SwappedUnit.h"
#include "core/TextEnd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quintolane {

namespace {

// The first window is small, the others large enough that handing them out costs nothing.
constexpr std::size_t kFirstWindowBytes = detail::kFirstSurveyWindowBytes;
constexpr std::size_t kWindowBytes = detail::kSurveyWindowBytes;

// What a run of units holds: its line breaks, and its first NUL unit.
struct RunScan {
    std::uint64_t breaks = 0;
    std::size_t nul = SIZE_MAX;  // index of the first NUL unit, SIZE_MAX when there is none
    // For a text that ends its lines with LF CR, where the breaks of a run of CR and LF depend on
    // where the run began, which may be in an earlier window: the breaks are counted as if the unit
    // before the run's first unit did not start a break. `carriedOn` is how many units at the
    // start of the run carry on a run from the unit before it, and `endsWithStart` whether the last
    // unit looked at starts a break.
    std::size_t carriedOn = 0;
    bool endsWithStart = false;
};

// The breaks among units [from, to), one at a time: every CR, and every LF that no CR comes right
// before (the unit before `from` counts, when there is one), up to the first NUL.
template <typename CharT>
RunScan scanUnitByUnit(const CharT* units, std::size_t from, std::size_t to, RunScan scan) noexcept {
    for (std::size_t k = from; k < to; ++k) {
        const CharT unit = units[k];
        if (unit == CharT(0)) {
            scan.nul = k;
            return scan;
        }
        if (unit == CharT('\r') || (unit == CharT('\n') && !(k > 0 && units[k - 1] == CharT('\r')))) {
            ++scan.breaks;
        }
    }
    return scan;
}

#if defined(__SSE2__)
template <typename CharT>
__m128i unitsEqual(__m128i units, __m128i value) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        return _mm_cmpeq_epi8(units, value);
    } else {
        return _mm_cmpeq_epi16(units, value);
    }
}

template <typename CharT>
__m128i everyUnit(char16_t value) noexcept {
    const auto unit = static_cast<CharT>(value);
    if constexpr (sizeof(CharT) == 1) {
        return _mm_set1_epi8(static_cast<char>(unit));
    } else {
        return _mm_set1_epi16(static_cast<short>(std::bit_cast<std::uint16_t>(unit)));
    }
}

// The sum of the counters of a vector of 8-bit or 16-bit lanes.
template <typename CharT>
std::uint64_t laneSum(__m128i counts) noexcept {
    __m128i sums;
    if constexpr (sizeof(CharT) == 1) {
        sums = _mm_sad_epu8(counts, _mm_setzero_si128());
    } else {
        const __m128i pairs = _mm_madd_epi16(counts, _mm_set1_epi16(1));
        sums = _mm_add_epi64(_mm_unpacklo_epi32(pairs, _mm_setzero_si128()),
                             _mm_unpackhi_epi32(pairs, _mm_setzero_si128()));
    }
    return static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
           static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
}
#endif

// The same, sixteen bytes at a time: every break takes 1 from a lane counter (a comparison gives
// -1), the counters being summed before they can overflow; the same loads tell whether a NUL came,
// and a group of loads that holds one is gone over again a unit at a time.
template <typename CharT>
RunScan scanUnits(const CharT* units, std::size_t from, std::size_t to) noexcept {
    RunScan scan;
    std::size_t i = from;
#if defined(__SSE2__)
    if (i == 0 && i < to) {
        scan = scanUnitByUnit(units, 0, 1, scan);  // a load one unit earlier starts at the second
        if (scan.nul != SIZE_MAX) {
            return scan;
        }
        i = 1;
    }
    constexpr std::size_t kPerLoad = 16 / sizeof(CharT);
    const __m128i cr = everyUnit<CharT>(u'\r');
    const __m128i lf = everyUnit<CharT>(u'\n');
    const __m128i zero = _mm_setzero_si128();
    while (i + kPerLoad <= to) {
        const std::size_t groupStart = i;
        __m128i counts = zero;
        __m128i nuls = zero;
        for (int round = 0; round < 255 && i + kPerLoad <= to; ++round, i += kPerLoad) {
            const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const __m128i before = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i - 1));
            const __m128i isBreak =
                _mm_or_si128(unitsEqual<CharT>(here, cr),
                             _mm_andnot_si128(unitsEqual<CharT>(before, cr), unitsEqual<CharT>(here, lf)));
            counts = sizeof(CharT) == 1 ? _mm_sub_epi8(counts, isBreak) : _mm_sub_epi16(counts, isBreak);
            nuls = _mm_or_si128(nuls, unitsEqual<CharT>(here, zero));
        }
        if (_mm_movemask_epi8(nuls) != 0) {
            return scanUnitByUnit(units, groupStart, to, scan);
        }
        scan.breaks += laneSum<CharT>(counts);
    }
#endif
    return scanUnitByUnit(units, i, to, scan);
}

template <typename CharT>
[[nodiscard]] constexpr bool isBreakUnit(CharT unit) noexcept {
    return unit == CharT('\r') || unit == CharT('\n');
}

// The breaks among units [from, to) of a text that ends its lines with LF CR, up to the first NUL:
// the first unit of every pair and of every single break, a block of 64 units at a time.
template <typename CharT>
RunScan scanLfCrUnits(const CharT* units, std::size_t from, std::size_t to) noexcept {
    RunScan scan;
    const std::size_t end = findNul<CharT>(units, from, to);
    if (end < to) {
        scan.nul = end;
    }
    detail::PairCarry carry;
    if (from > 0) {
        const CharT before = units[from - 1];
        carry.crBefore = before == CharT('\r') ? 1 : 0;
        carry.lfBefore = before == CharT('\n') ? 1 : 0;
        std::size_t k = from;
        while (k < end && isBreakUnit(units[k]) && isBreakUnit(units[k - 1]) && units[k] != units[k - 1]) {
            ++k;
        }
        scan.carriedOn = k - from;
    }
    for (std::size_t block = from; block < end; block += detail::kBlockUnits) {
        const std::size_t left = end - block;
        const detail::BreakBits bits = left >= detail::kBlockUnits
                                           ? detail::breakBits<CharT>(units + block)
                                           : detail::breakBitsOfTail<CharT>(units + block, left);
        const std::uint64_t starts = detail::lfCrBreakStarts(bits, carry);
        scan.breaks += static_cast<std::uint64_t>(std::popcount(starts));
        if (left <= detail::kBlockUnits) {
            scan.endsWithStart = ((starts >> (left - 1)) & 1U) != 0;
        }
    }
    return scan;
}

template <typename CharT>
std::optional<TextSurvey> surveyUnits(const char* data, std::size_t size, std::size_t header, unsigned threads,
                                      const PrepareWindow& prepare) {
    const auto* units = reinterpret_cast<const CharT*>(data + header);
    const std::size_t count = size > header ? (size - header) / sizeof(CharT) : 0;
    const std::size_t first = std::min(count, kFirstWindowBytes / sizeof(CharT));
    const std::size_t step = kWindowBytes / sizeof(CharT);
    const std::size_t windows = 1 + (count - first + step - 1) / step;
    const auto windowStart = [&](std::size_t k) { return k == 0 ? 0 : std::min(count, first + (k - 1) * step); };
    const auto ready = [&](std::size_t k) {
        // The first window's bytes start at the file's start, the byte-order mark with them.
        const std::size_t from = k == 0 ? 0 : header + windowStart(k) * sizeof(CharT);
        const std::size_t to = k + 1 == windows ? size : header + windowStart(k + 1) * sizeof(CharT);
        return !prepare || prepare(from, to - from);
    };

    std::vector<RunScan> scans(windows);
    // Where each window's first break is, up to its NUL: the first of them tells how lines end.
    std::vector<std::size_t> firstBreaks(windows, SIZE_MAX);
    std::atomic<std::size_t> firstNulWindow{SIZE_MAX};
    std::atomic<bool> failed{false};
    bool lfCr = false;
    const auto scanWindow = [&](std::size_t k) {
        const std::size_t from = windowStart(k);
        const std::size_t to = windowStart(k + 1);
        if (lfCr) {
            scans[k] = scanLfCrUnits<CharT>(units, from, to);  // a second look, at pages read in already
            return;
        }
        if (!ready(k)) {
            failed.store(true);
            return;
        }
        scans[k] = scanUnits<CharT>(units, from, to);
        const std::size_t end = std::min(scans[k].nul, to);
        const std::size_t at = detail::findLineBreak<CharT>(units, from, end);
        firstBreaks[k] = at < end ? at : SIZE_MAX;
        if (scans[k].nul != SIZE_MAX) {
            std::size_t known = firstNulWindow.load();
            while (k < known && !firstNulWindow.compare_exchange_weak(known, k)) {
            }
        }
    };
    // The windows after the first, shared among the threads, in order, and none past a window
    // known to hold a NUL.
    const auto scanTheOthers = [&] {
        std::atomic<std::size_t> nextWindow{1};
        const std::size_t last = std::min(windows - 1, firstNulWindow.load());
        const auto work = [&] {
            for (;;) {
                const std::size_t k = nextWindow.fetch_add(1);
                if (k > last || k > firstNulWindow.load() || failed.load()) {
                    return;
                }
                scanWindow(k);
            }
        };
        std::vector<std::thread> helpers;
        const auto wanted = static_cast<unsigned>(std::min<std::size_t>(threads, last));
        try {
            for (unsigned t = 1; t < wanted; ++t) {
                helpers.emplace_back(work);
            }
        } catch (const std::system_error&) {
            // Fewer threads than asked: the ones there are do the work.
        }
        work();
        for (std::thread& helper : helpers) {
            helper.join();
        }
    };

    scanWindow(0);
    if (!failed.load() && scans[0].nul == SIZE_MAX && windows > 1) {
        scanTheOthers();
    }
    if (failed.load()) {
        return std::nullopt;
    }
    const std::size_t lastWindow = std::min(windows - 1, firstNulWindow.load());
    LineBreaks breaks = LineBreaks::Usual;
    for (std::size_t k = 0; k <= lastWindow; ++k) {
        if (firstBreaks[k] != SIZE_MAX) {
            const std::size_t end = std::min(scans[lastWindow].nul, count);
            breaks = lineBreaksAt<CharT>(units, firstBreaks[k], end);
            break;
        }
    }
    if (breaks == LineBreaks::LfCr) {
        // Such files are rare: their breaks are counted again, the LF CR way.
        lfCr = true;
        scanWindow(0);
        if (lastWindow > 0) {
            scanTheOthers();
        }
    }

    TextSurvey survey;
    survey.breaks = breaks;
    std::size_t end = count;
    bool startBefore = false;  // LF CR: the last unit of the windows before starts a break
    for (std::size_t k = 0; k <= lastWindow; ++k) {
        const RunScan& scan = scans[k];
        survey.lineCount += scan.breaks;
        if (lfCr && startBefore) {
            // The run carried on was counted as if it began here: it began one unit earlier.
            survey.lineCount -= scan.carriedOn % 2;
            const std::size_t looked = std::min(scan.nul, windowStart(k + 1)) - windowStart(k);
            startBefore = scan.carriedOn == looked ? !scan.endsWithStart : scan.endsWithStart;
        } else {
            startBefore = scan.endsWithStart;
        }
        if (scan.nul != SIZE_MAX) {
            end = scan.nul;
            survey.endedAtNul = true;
            break;
        }
    }
    survey.textSize = survey.endedAtNul ? header + end * sizeof(CharT) : size;
    if (survey.endedAtNul && end > 0) {
        survey.nulLine = survey.lineCount + 1;
        // The bytes after the NUL, window by window, up to the first that is not zero.
        const std::size_t after = survey.textSize + sizeof(CharT);
        for (std::size_t k = lastWindow; k < windows && !survey.textAfterNul; ++k) {
            if (k > lastWindow && !ready(k)) {
                return std::nullopt;
            }
            const std::size_t from = std::max(after, header + windowStart(k) * sizeof(CharT));
            const std::size_t to = k + 1 == windows ? size : header + windowStart(k + 1) * sizeof(CharT);
            survey.textAfterNul = from < to && !allZero(data + from, to - from);
        }
    }
    if (end > 0 && units[end - 1] != CharT('\r') && units[end - 1] != CharT('\n')) {
        ++survey.lineCount;  // a last line without a break
    }
    return survey;
}

template <typename CharT>
std::optional<LineBreaks> lineBreaksOfFirstUnits(const char* data, std::size_t size, std::size_t header) noexcept {
    const auto* units = reinterpret_cast<const CharT*>(data + header);
    const std::size_t count = size > header ? (size - header) / sizeof(CharT) : 0;
    const std::size_t first = kFirstWindowBytes / sizeof(CharT);
    if (count <= first || findNul<CharT>(units, 0, first) < first) {
        return std::nullopt;
    }
    const std::size_t at = detail::findLineBreak<CharT>(units, 0, first);
    if (at + 1 >= first) {
        return std::nullopt;
    }
    return lineBreaksAt<CharT>(units, at, first);
}

}  // namespace

std::optional<LineBreaks> lineBreaksOfFirstWindow(const char* data, std::size_t size,
                                                  const TextEncoding& encoding) noexcept {
    if (!encoding.isUtf16()) {
        return lineBreaksOfFirstUnits<char>(data, size, 0);
    }
    const std::size_t header = encoding.headerBytes();
    return encoding.isOtherByteOrder() ? lineBreaksOfFirstUnits<SwappedUnit>(data, size, header)
                                       : lineBreaksOfFirstUnits<char16_t>(data, size, header);
}

std::optional<TextSurvey> surveyText(const char* data, std::size_t size, const TextEncoding& encoding, unsigned threads,
                                     const PrepareWindow& prepare) {
    threads = std::max(threads, 1U);
    if (!encoding.isUtf16()) {
        return surveyUnits<char>(data, size, 0, threads, prepare);
    }
    const std::size_t header = encoding.headerBytes();
    return encoding.isOtherByteOrder() ? surveyUnits<SwappedUnit>(data, size, header, threads, prepare)
                                       : surveyUnits<char16_t>(data, size, header, threads, prepare);
}

}  // namespace quintolane
