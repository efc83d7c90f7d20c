#include "core/TextSurvey.h"

#include <algorithm>
#include <atomic>
#include <bit>
#include <cstring>
#include <system_error>
#include <thread>
#include <type_traits>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/SwappedUnit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace quintolane {

namespace {

// The first window is small, the others large enough that handing them out costs nothing.
constexpr std::size_t kFirstWindowBytes = std::size_t{1} << 20;
constexpr std::size_t kWindowBytes = std::size_t{8} << 20;

// What a run of units holds: its line breaks, and its first NUL unit.
struct RunScan {
    std::uint64_t breaks = 0;
    std::size_t nul = SIZE_MAX;  // index of the first NUL unit, SIZE_MAX when there is none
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
    std::atomic<std::size_t> nextWindow{1};
    std::atomic<std::size_t> firstNulWindow{SIZE_MAX};
    std::atomic<bool> failed{false};
    const auto scanWindow = [&](std::size_t k) {
        if (!ready(k)) {
            failed.store(true);
            return;
        }
        scans[k] = scanUnits<CharT>(units, windowStart(k), windowStart(k + 1));
        if (scans[k].nul != SIZE_MAX) {
            std::size_t known = firstNulWindow.load();
            while (k < known && !firstNulWindow.compare_exchange_weak(known, k)) {
            }
        }
    };
    scanWindow(0);
    if (!failed.load() && scans[0].nul == SIZE_MAX && windows > 1) {
        // Windows are taken in order, and none past a window known to hold a NUL.
        const auto work = [&] {
            for (;;) {
                const std::size_t k = nextWindow.fetch_add(1);
                if (k >= windows || k > firstNulWindow.load() || failed.load()) {
                    return;
                }
                scanWindow(k);
            }
        };
        std::vector<std::thread> helpers;
        const auto wanted = static_cast<unsigned>(std::min<std::size_t>(threads, windows - 1));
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
    }
    if (failed.load()) {
        return std::nullopt;
    }

    TextSurvey survey;
    std::size_t end = count;
    for (std::size_t k = 0; k < windows; ++k) {
        survey.lineCount += scans[k].breaks;
        if (scans[k].nul != SIZE_MAX) {
            end = scans[k].nul;
            survey.endedAtNul = true;
            break;
        }
    }
    survey.textSize = survey.endedAtNul ? header + end * sizeof(CharT) : size;
    if (end > 0 && units[end - 1] != CharT('\r') && units[end - 1] != CharT('\n')) {
        ++survey.lineCount;  // a last line without a break
    }
    return survey;
}

}  // namespace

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
