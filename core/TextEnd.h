#pragma once

#include <cstddef>
#include <cstring>

#include "core/CodeUnitText.h"
#include "core/TextEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A NUL code unit ends the text: it and everything after it are not part of it. Finding it is the
// first look at every byte of a file, so it must go at the speed of memory, and it stops at the
// first NUL, so that a file of zeros, however large, is done with at once.
namespace quintolane {

// Index of the first NUL unit in units [from, to), or `to` when there is none.
template <typename CharT>
[[nodiscard]] inline std::size_t findNul(const CharT* units, std::size_t from, std::size_t to) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        const void* nul = from < to ? std::memchr(units + from, 0, to - from) : nullptr;
        return nul == nullptr ? to : static_cast<std::size_t>(static_cast<const CharT*>(nul) - units);
    } else {
        std::size_t i = from;
#if defined(__SSE2__)
        const __m128i zero = _mm_setzero_si128();
        for (; i + 8 <= to; i += 8) {
            const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + i));
            const auto mask = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi16(block, zero)));
            if (mask != 0) {
                return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
            }
        }
#endif
        for (; i < to; ++i) {
            if (units[i] == CharT(0)) {
                return i;
            }
        }
        return to;
    }
}

// The text up to its first NUL code unit.
template <typename CharT>
[[nodiscard]] inline TextView<CharT> cutAtNul(TextView<CharT> text) noexcept {
    return text.substr(0, findNul<CharT>(text.data(), 0, text.size()));
}

// The same among bytes [from, to) of a file in `encoding`, in bytes: for 16-bit text, `from` and
// `to` lie on unit boundaries counted from the byte-order mark's end.
[[nodiscard]] inline std::size_t findNulInBytes(const char* data, std::size_t from, std::size_t to,
                                                const TextEncoding& encoding) noexcept {
    if (!encoding.isUtf16()) {
        return findNul<char>(data, from, to);
    }
    const std::size_t header = encoding.headerBytes();
    const auto* units = reinterpret_cast<const char16_t*>(data + header);
    return header + 2 * findNul<char16_t>(units, (from - header) / 2, (to - header) / 2);
}

// The end of the last whole code unit among the first `filled` bytes of a file in `encoding`.
[[nodiscard]] inline std::size_t wholeUnitsEnd(std::size_t filled, const TextEncoding& encoding) noexcept {
    if (!encoding.isUtf16()) {
        return filled;
    }
    const std::size_t header = encoding.headerBytes();
    return filled <= header ? filled : header + (filled - header) / 2 * 2;
}

}  // namespace quintolane
