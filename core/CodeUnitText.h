#pragma once

#include <algorithm>
#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>

#include "core/SwappedUnit.h"

// Text in this program is a run of code units taken from the file as they are: bytes for 8-bit
// files, 16-bit units for UTF-16 files (char16_t in this machine's byte order, SwappedUnit in the
// other). Every search is exact and case-sensitive, and lengths count code units. These helpers
// let one implementation serve every width and order.
namespace quintolane {

template <typename CharT>
struct UnitTraitsOf {
    using type = std::char_traits<CharT>;
};
template <>
struct UnitTraitsOf<SwappedUnit> {
    using type = SwappedUnitTraits;
};

template <typename CharT>
using Text = std::basic_string<CharT, typename UnitTraitsOf<CharT>::type>;

template <typename CharT>
using TextView = std::basic_string_view<CharT, typename UnitTraitsOf<CharT>::type>;

// The value of a code unit, whatever its byte order.
template <typename CharT>
[[nodiscard]] constexpr std::uint32_t unitValue(CharT unit) noexcept {
    if constexpr (std::is_same_v<CharT, SwappedUnit>) {
        return unit.value();
    } else {
        return static_cast<std::make_unsigned_t<CharT>>(unit);
    }
}

// A short ASCII literal widened to the code-unit type, e.g. literal<char16_t>("NAME").
template <typename CharT, std::size_t N>
struct Literal {
    std::array<CharT, N - 1> units{};

    constexpr explicit Literal(const char (&ascii)[N]) noexcept {
        for (std::size_t i = 0; i + 1 < N; ++i) {
            units[i] = static_cast<CharT>(static_cast<unsigned char>(ascii[i]));
        }
    }

    [[nodiscard]] constexpr TextView<CharT> view() const noexcept { return {units.data(), units.size()}; }
    constexpr operator TextView<CharT>() const noexcept { return view(); }  // NOLINT: meant to convert
};

template <typename CharT, std::size_t N>
[[nodiscard]] constexpr Literal<CharT, N> literal(const char (&ascii)[N]) noexcept {
    return Literal<CharT, N>(ascii);
}

// A code unit is "blank or control" for trimming when its value is 32 or lower.
template <typename CharT>
[[nodiscard]] constexpr bool isTrimmable(CharT unit) noexcept {
    return unitValue(unit) <= 32U;
}

template <typename CharT>
[[nodiscard]] constexpr bool contains(TextView<CharT> text, TextView<CharT> needle) noexcept {
    return text.find(needle) != TextView<CharT>::npos;
}

template <typename CharT>
[[nodiscard]] constexpr TextView<CharT> trimLeft(TextView<CharT> text) noexcept {
    std::size_t start = 0;
    while (start < text.size() && isTrimmable(text[start])) {
        ++start;
    }
    return text.substr(start);
}

template <typename CharT>
[[nodiscard]] constexpr TextView<CharT> trimRight(TextView<CharT> text) noexcept {
    std::size_t end = text.size();
    while (end > 0 && isTrimmable(text[end - 1])) {
        --end;
    }
    return text.substr(0, end);
}

}  // namespace quintolane
