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

}  // namespace quintolane::detail
