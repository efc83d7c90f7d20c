#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <type_traits>

#include "core/CodeUnitText.h"

// Eight bytes of code units read as one machine word, to test several units at once in the hot
// paths of the rules: where the first blank is, and whether four units are a given tag.
namespace quintolane::detail {

// Units in one 64-bit word.
template <typename CharT>
inline constexpr std::size_t kUnitsPerWord = 8 / sizeof(CharT);

// Four units as one integer, to compare a tag with a word of four letters at once.
template <typename CharT>
using FourUnits = std::conditional_t<sizeof(CharT) == 1, std::uint32_t, std::uint64_t>;

template <typename CharT>
[[nodiscard]] inline FourUnits<CharT> fourUnitsAt(const CharT* units) noexcept {
    FourUnits<CharT> value;
    std::memcpy(&value, units, sizeof(value));
    return value;
}

template <typename CharT>
[[nodiscard]] constexpr FourUnits<CharT> fourUnitsOf(const std::array<CharT, 4>& units) noexcept {
    return std::bit_cast<FourUnits<CharT>>(units);
}

// The index of the first blank among the kUnitsPerWord units at `units`, or kUnitsPerWord when
// there is none. Needs a little-endian machine; blankInWordWorks says whether it may be used.
inline constexpr bool blankInWordWorks = std::endian::native == std::endian::little;

template <typename CharT>
[[nodiscard]] inline std::size_t blankInWord(const CharT* units) noexcept {
    constexpr unsigned kBits = 8 * sizeof(CharT);
    // Every lane repeated: the stored blank, 1, and the lane's top bit.
    constexpr std::uint64_t kLanes = sizeof(CharT) == 1 ? 0x0101010101010101ULL : 0x0001000100010001ULL;
    const auto blank = static_cast<std::uint64_t>(
        std::bit_cast<std::conditional_t<sizeof(CharT) == 1, std::uint8_t, std::uint16_t>>(CharT(' ')));
    std::uint64_t word = 0;
    std::memcpy(&word, units, sizeof(word));
    const std::uint64_t x = word ^ (blank * kLanes);
    // The lowest lane of x that is zero gets its top bit set, and no lane below it does.
    const std::uint64_t zero = (x - kLanes) & ~x & (kLanes << (kBits - 1));
    return zero == 0 ? kUnitsPerWord<CharT> : static_cast<std::size_t>(std::countr_zero(zero)) / kBits;
}

}  // namespace quintolane::detail
