#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/CodeUnitText.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Where the line breaks of a block of 64 code units are, as two bit masks: bit k is set when unit
// k is a CR, or an LF. Most GEDCOM lines are short, so one block serves several lines, and each
// line then costs a few bit operations rather than a look at each of its units.
namespace quintolane::detail {

inline constexpr std::size_t kBlockUnits = 64;

struct BreakBits {
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

// The stored bits of a unit of value `value`, as the text holds them.
template <typename CharT>
[[nodiscard]] inline std::uint16_t storedBits(char16_t value) noexcept {
    const auto unit = static_cast<CharT>(value);
    if constexpr (sizeof(CharT) == 1) {
        return static_cast<unsigned char>(unit);
    } else {
        std::uint16_t bits = 0;
        std::memcpy(&bits, &unit, sizeof(bits));
        return bits;
    }
}

// The breaks of the 64 units at `block`.
template <typename CharT>
[[nodiscard]] inline BreakBits breakBits(const CharT* block) noexcept {
    BreakBits bits;
#if defined(__SSE2__)
    if constexpr (sizeof(CharT) == 1) {
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i lf = _mm_set1_epi8('\n');
        for (int part = 0; part < 4; ++part) {
            const __m128i units = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const auto isCr = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(units, cr)));
            const auto isLf = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(units, lf)));
            bits.cr |= static_cast<std::uint64_t>(isCr) << (16 * part);
            bits.lf |= static_cast<std::uint64_t>(isLf) << (16 * part);
        }
    } else {
        const __m128i cr = _mm_set1_epi16(static_cast<short>(storedBits<CharT>(u'\r')));
        const __m128i lf = _mm_set1_epi16(static_cast<short>(storedBits<CharT>(u'\n')));
        for (int part = 0; part < 4; ++part) {
            // Sixteen units in two loads; the comparisons are packed to one byte a unit.
            const __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part + 8));
            const __m128i isCr = _mm_packs_epi16(_mm_cmpeq_epi16(low, cr), _mm_cmpeq_epi16(high, cr));
            const __m128i isLf = _mm_packs_epi16(_mm_cmpeq_epi16(low, lf), _mm_cmpeq_epi16(high, lf));
            bits.cr |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isCr))) << (16 * part);
            bits.lf |= static_cast<std::uint64_t>(static_cast<unsigned>(_mm_movemask_epi8(isLf))) << (16 * part);
        }
    }
#else
    for (std::size_t k = 0; k < kBlockUnits; ++k) {
        bits.cr |= static_cast<std::uint64_t>(block[k] == CharT('\r')) << k;
        bits.lf |= static_cast<std::uint64_t>(block[k] == CharT('\n')) << k;
    }
#endif
    return bits;
}

// The same for the `count` units at `units`, fewer than a block: the missing units are no breaks.
template <typename CharT>
[[nodiscard]] inline BreakBits breakBitsOfTail(const CharT* units, std::size_t count) noexcept {
    CharT block[kBlockUnits];
    std::memset(static_cast<void*>(block), 0, sizeof(block));
    std::memcpy(static_cast<void*>(block), units, count * sizeof(CharT));
    return breakBits<CharT>(block);
}

// What the units of a text that ends its lines with LF CR carry from one block into the next: the
// last unit's kind, and whether it starts a break.
struct PairCarry {
    std::uint64_t crBefore = 0;     // 1 when the unit before the block is a CR
    std::uint64_t lfBefore = 0;     // 1 when it is an LF
    std::uint64_t startBefore = 0;  // 1 when it starts a break
};

// The units of a block that start a line break in a text that ends its lines with LF CR, where both
// LF CR and CR LF are one break. A run of CR and LF that alternate is cut into pairs from its first
// unit on, so its breaks start at every other unit from there (a run of odd length ends with a
// single break); two CR or two LF in a row begin a new run. Runs are told apart by the parity of
// the place where they begin, so that a few additions find all of them at once: adding a run's
// first bit to the units that carry it on ripples to the end of the run.
[[nodiscard]] inline std::uint64_t lfCrBreakStarts(const BreakBits& bits, PairCarry& carry) noexcept {
    constexpr std::uint64_t kEvenUnits = 0x5555555555555555ULL;
    const std::uint64_t breaks = bits.cr | bits.lf;
    // A CR right after an LF, or an LF right after a CR, carries a run on.
    std::uint64_t carriesOn =
        (bits.cr & ((bits.lf << 1) | carry.lfBefore)) | (bits.lf & ((bits.cr << 1) | carry.crBefore));
    // A run that comes in from the block before: its unit here starts a break when the one before
    // did not, as if the run began at an even place here, and otherwise as if it began one unit
    // earlier, at an odd one.
    const std::uint64_t comesIn = carriesOn & 1U;
    carriesOn &= ~std::uint64_t{1};
    const std::uint64_t runStarts = breaks & ~carriesOn;
    const std::uint64_t movedToOdd = comesIn & carry.startBefore;
    const std::uint64_t evenStarts = (runStarts & kEvenUnits) & ~movedToOdd;
    const std::uint64_t oddStarts = (runStarts & ~kEvenUnits) | movedToOdd;
    // The unit after each run; a run that reaches past the block loses it, which the subtraction
    // below, modulo 2^64, makes up for.
    const std::uint64_t evenEnds = (carriesOn + (evenStarts << 1)) & ~carriesOn;
    const std::uint64_t oddEnds = (carriesOn + (oddStarts << 1)) & ~carriesOn;
    const std::uint64_t starts = ((evenEnds - evenStarts) & kEvenUnits) | ((oddEnds - oddStarts) & ~kEvenUnits);
    carry.crBefore = bits.cr >> 63;
    carry.lfBefore = bits.lf >> 63;
    carry.startBefore = starts >> 63;
    return starts;
}

}  // namespace quintolane::detail
