#pragma once

#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <cwchar>
#include <ios>

// A 16-bit code unit stored in the other byte order than this machine's, as a UTF-16 file of that
// order holds it. The text is read where it lies, without turning its bytes: equal units have
// equal bytes in either order, and only an order comparison or a value needs the turned value.
// Written out as they are, such units keep the file's byte order with no work at all.
namespace quintolane {

[[nodiscard]] constexpr std::uint16_t turnedBytes(std::uint16_t unit) noexcept {
    return static_cast<std::uint16_t>((unit << 8) | (unit >> 8));
}

struct SwappedUnit {
    std::uint16_t stored;  // the bytes as the file holds them

    SwappedUnit() noexcept = default;
    // The unit of value `value`, e.g. SwappedUnit('0').
    constexpr explicit SwappedUnit(char16_t value) noexcept : stored(turnedBytes(value)) {}

    [[nodiscard]] constexpr char16_t value() const noexcept { return static_cast<char16_t>(turnedBytes(stored)); }

    friend constexpr bool operator==(SwappedUnit, SwappedUnit) noexcept = default;
    friend constexpr std::strong_ordering operator<=>(SwappedUnit a, SwappedUnit b) noexcept {
        return a.value() <=> b.value();
    }
    // The difference of two values, as for digits: unit - SwappedUnit('0').
    friend constexpr int operator-(SwappedUnit a, SwappedUnit b) noexcept {
        return static_cast<int>(a.value()) - static_cast<int>(b.value());
    }
};
static_assert(sizeof(SwappedUnit) == 2);

// What std::basic_string_view and std::basic_string need of a unit type: the standard library
// gives them for its own character types only.
struct SwappedUnitTraits {
    using char_type = SwappedUnit;
    using int_type = std::uint32_t;
    using off_type = std::streamoff;
    using pos_type = std::streampos;
    using state_type = std::mbstate_t;
    using comparison_category = std::strong_ordering;

    static constexpr void assign(char_type& to, const char_type& from) noexcept { to = from; }
    static constexpr bool eq(char_type a, char_type b) noexcept { return a == b; }
    static constexpr bool lt(char_type a, char_type b) noexcept { return a < b; }

    static constexpr int compare(const char_type* a, const char_type* b, std::size_t count) noexcept {
        for (std::size_t i = 0; i < count; ++i) {
            if (a[i] != b[i]) {
                return a[i] < b[i] ? -1 : 1;
            }
        }
        return 0;
    }
    static constexpr std::size_t length(const char_type* units) noexcept {
        std::size_t count = 0;
        while (units[count] != char_type()) {
            ++count;
        }
        return count;
    }
    static constexpr const char_type* find(const char_type* units, std::size_t count, const char_type& unit) noexcept {
        for (std::size_t i = 0; i < count; ++i) {
            if (units[i] == unit) {
                return units + i;
            }
        }
        return nullptr;
    }
    static char_type* move(char_type* to, const char_type* from, std::size_t count) noexcept {
        if (count != 0) {
            std::memmove(to, from, count * sizeof(char_type));
        }
        return to;
    }
    static char_type* copy(char_type* to, const char_type* from, std::size_t count) noexcept {
        if (count != 0) {
            std::memcpy(to, from, count * sizeof(char_type));
        }
        return to;
    }
    static constexpr char_type* assign(char_type* to, std::size_t count, char_type unit) noexcept {
        for (std::size_t i = 0; i < count; ++i) {
            to[i] = unit;
        }
        return to;
    }

    static constexpr int_type eof() noexcept { return 0x10000; }
    static constexpr int_type not_eof(int_type value) noexcept { return value == eof() ? 0 : value; }
    static constexpr char_type to_char_type(int_type value) noexcept {
        return char_type(static_cast<char16_t>(turnedBytes(static_cast<std::uint16_t>(value))));
    }
    static constexpr int_type to_int_type(char_type unit) noexcept { return unit.stored; }
    static constexpr bool eq_int_type(int_type a, int_type b) noexcept { return a == b; }
};

}  // namespace quintolane
