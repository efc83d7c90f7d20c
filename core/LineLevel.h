#pragma once

#include <cstddef>
#include <cstdint>

#include "core/CodeUnitText.h"

// The level of a line, the text before its first blank, read as a number when it is one or more
// decimal digits. Numbers are compared by value and may have any length, so that a level of
// thirty digits is still ordered right.
namespace quintolane {

template <typename CharT>
[[nodiscard]] constexpr bool isDecimalDigit(CharT unit) noexcept {
    return unit >= CharT('0') && unit <= CharT('9');
}

// The digits of a number without its leading zeros ("007" gives "7", "000" gives "").
template <typename CharT>
[[nodiscard]] constexpr TextView<CharT> significantDigits(TextView<CharT> number) noexcept {
    std::size_t start = 0;
    while (start < number.size() && number[start] == CharT('0')) {
        ++start;
    }
    return number.substr(start);
}

// For two numbers: negative when a < b, zero when equal, positive when a > b.
template <typename CharT>
[[nodiscard]] constexpr int compareNumbers(TextView<CharT> a, TextView<CharT> b) noexcept {
    const TextView<CharT> left = significantDigits(a);
    const TextView<CharT> right = significantDigits(b);
    if (left.size() != right.size()) {
        return left.size() < right.size() ? -1 : 1;
    }
    return left.compare(right);
}

// The value given for a number of more significant digits than 64 bits surely hold (20 or more):
// such numbers are told apart by their digits.
inline constexpr std::uint64_t kLongNumber = UINT64_MAX;

// Whether a text is a number, and its value (or kLongNumber) when it is, in one pass over it.
template <typename CharT>
[[nodiscard]] constexpr bool readNumber(TextView<CharT> text, std::uint64_t& value) noexcept {
    if (text.empty()) {
        return false;
    }
    std::uint64_t sum = 0;
    std::size_t significant = 0;
    for (const CharT unit : text) {
        if (!isDecimalDigit(unit)) {
            return false;
        }
        const auto digit = static_cast<std::uint64_t>(unit - CharT('0'));
        significant += (significant != 0 || digit != 0) ? 1 : 0;
        sum = sum * 10 + digit;  // wraps for long numbers, which are told below
    }
    value = significant > 19 ? kLongNumber : sum;
    return true;
}

// A level kept from an earlier line, to be compared with the levels of the lines after it. A long
// number is kept as a view of that line, which must stay where it is.
template <typename CharT>
class RememberedLevel {
public:
    void assign(TextView<CharT> number, std::uint64_t value) {
        m_value = value;
        if (value == kLongNumber) {
            m_longDigits = number;
        }
    }

    // Negative, zero or positive as the number (whose value is `value`) is below, equal to or above
    // this level.
    [[nodiscard]] int compareWith(TextView<CharT> number, std::uint64_t value) const noexcept {
        if (value != kLongNumber || m_value != kLongNumber) {
            return value < m_value ? -1 : (value == m_value ? 0 : 1);
        }
        return compareNumbers<CharT>(number, m_longDigits);
    }

private:
    std::uint64_t m_value = 0;
    TextView<CharT> m_longDigits;  // only for a long number
};

}  // namespace quintolane
