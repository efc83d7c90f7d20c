#pragma once

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/LineSplitter.h"
#include "core/SwappedUnit.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Whole lines copied with every break made CR LF, the one break a result has: a line that ends at
// CR, at LF or at CR LF (a text of usual breaks, see LineBreaks.h) gets CR LF, and so does a last
// line without a break. Sixteen bytes are looked at and copied at a time, and a break ends the
// copy of its block: short lines cost no call each.
namespace quintolane::detail {

// The units that copyWithCrLfBreaks may write past what it has copied, for `lines` lines of
// `count` units: each line gains at most one unit, and a last line without a break two.
template <typename CharT>
[[nodiscard]] constexpr std::size_t crLfCopyRoom(std::size_t count, std::uint64_t lines) noexcept {
    return count + lines + 1 + 16 / sizeof(CharT);
}

#if defined(__SSE2__)
// One bit per byte of the block, set for the bytes of its CR and LF units.
template <typename CharT>
[[nodiscard]] inline unsigned breakMaskOf(__m128i block) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        return static_cast<unsigned>(_mm_movemask_epi8(
            _mm_or_si128(_mm_cmpeq_epi8(block, _mm_set1_epi8('\n')), _mm_cmpeq_epi8(block, _mm_set1_epi8('\r')))));
    } else {
        static constexpr CharT kLf('\n');
        static constexpr CharT kCr('\r');
        std::uint16_t lfBits = 0;
        std::uint16_t crBits = 0;
        std::memcpy(&lfBits, &kLf, 2);
        std::memcpy(&crBits, &kCr, 2);
        return static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(lfBits))),
                                           _mm_cmpeq_epi16(block, _mm_set1_epi16(static_cast<short>(crBits))))));
    }
}
#endif

// Copies units [from, to) of `units`, whole lines, to `out`, every break made CR LF; returns the
// units written. `out` has room for crLfCopyRoom units of them. Units up to `readable` (the end of
// the text) may be read, past `to`, though only those before `to` are copied.
template <typename CharT>
[[nodiscard]] std::size_t copyWithCrLfBreaks(const CharT* units, std::size_t from, std::size_t to, std::size_t readable,
                                             CharT* out) noexcept {
    constexpr CharT kCr('\r');
    constexpr CharT kLf('\n');
    CharT* place = out;
    std::size_t at = from;
    bool lineOpen = false;  // units of a line were copied and its break not yet
    while (at < to) {
#if defined(__SSE2__)
        constexpr std::size_t kPerBlock = 16 / sizeof(CharT);
        if (at + kPerBlock <= readable) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + at));
            unsigned mask = breakMaskOf<CharT>(block);
            const std::size_t left = to - at;
            if (left < kPerBlock) {
                mask &= (1U << (left * sizeof(CharT))) - 1;
            }
            _mm_storeu_si128(reinterpret_cast<__m128i*>(place), block);
            if (mask == 0) {
                const std::size_t copied = std::min(left, kPerBlock);
                place += copied;
                at += copied;
                lineOpen = true;
                continue;
            }
            const std::size_t before = static_cast<std::size_t>(__builtin_ctz(mask)) / sizeof(CharT);
            place += before;
            at += before;
        } else
#endif
        {
            const std::size_t end = findLineBreak<CharT>(units, at, to);
            std::memcpy(static_cast<void*>(place), units + at, (end - at) * sizeof(CharT));
            lineOpen = lineOpen || end > at;
            place += end - at;
            at = end;
            if (at == to) {
                break;
            }
        }
        // A break: CR LF is one, and so is a lone CR or LF.
        at += units[at] == kCr && at + 1 < to && units[at + 1] == kLf ? 2 : 1;
        place[0] = kCr;
        place[1] = kLf;
        place += 2;
        lineOpen = false;
    }
    if (lineOpen) {
        place[0] = kCr;
        place[1] = kLf;
        place += 2;
    }
    return static_cast<std::size_t>(place - out);
}

}  // namespace quintolane::detail
