#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

#include "core/CodeUnitText.h"
#include "core/TextEncoding.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// A NUL code unit ends the text: it and everything after it are not part of it. NUL bytes that
// only pad the end of a file are the end of its text; anything else after the first NUL means the
// file is not a whole text, and it is refused. Finding the NUL is the first look at every byte of a
// file, so it must go at the speed of memory, and a file whose very first unit is NUL holds no
// line, so that a file of zeros, however large, is done with at once.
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

// True when the `count` bytes at `bytes` are all zero.
[[nodiscard]] inline bool allZero(const char* bytes, std::size_t count) noexcept {
    std::size_t i = 0;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 64 <= count; i += 64) {
        const auto* block = reinterpret_cast<const __m128i*>(bytes + i);
        const __m128i any = _mm_or_si128(_mm_or_si128(_mm_loadu_si128(block), _mm_loadu_si128(block + 1)),
                                         _mm_or_si128(_mm_loadu_si128(block + 2), _mm_loadu_si128(block + 3)));
        if (_mm_movemask_epi8(_mm_cmpeq_epi8(any, zero)) != 0xFFFF) {
            return false;
        }
    }
#endif
    for (; i < count; ++i) {
        if (bytes[i] != 0) {
            return false;
        }
    }
    return true;
}

// The offset of the first 16-bit unit of two zero bytes among the units that start at `from`,
// `from + 2`… before `to`, or `to` when there is none; the bytes need no alignment.
[[nodiscard]] inline std::size_t findNulUnitInBytes(const char* bytes, std::size_t from, std::size_t to) noexcept {
    std::size_t i = from;
#if defined(__SSE2__)
    const __m128i zero = _mm_setzero_si128();
    for (; i + 16 <= to; i += 16) {
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes + i)), zero)));
        const unsigned units = mask & (mask >> 1) & 0x5555U;  // both bytes of a unit zero
        if (units != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(units));
        }
    }
#endif
    for (; i + 2 <= to; i += 2) {
        if (bytes[i] == 0 && bytes[i + 1] == 0) {
            return i;
        }
    }
    return to;
}

// Follows the bytes of a file as they are read from a pipe or a device, to tell as early as can be
// when reading on would change nothing: once the text begins with a NUL unit (it holds no line),
// or once anything but NUL bytes comes after the first NUL unit (it is refused). A file that does
// neither must be read to its end.
class TextEndWatch {
public:
    // Looks at the next `count` bytes, however the file is cut into reads. True once settled.
    bool take(const char* bytes, std::size_t count) noexcept {
        std::size_t from = 0;
        while (!m_decided && from < count) {
            m_head[m_headCount++] = bytes[from++];
            if (m_headCount == 2) {
                decide();
            }
        }
        return look(bytes + from, count - from);
    }

    // The end of the file: a file of a single byte is 8-bit text.
    bool finish() noexcept {
        if (!m_decided && m_headCount == 1) {
            decide();
        }
        return m_settled;
    }

    [[nodiscard]] bool settled() const noexcept { return m_settled; }

private:
    // The first two bytes tell the encoding. Of 16-bit text they are a byte-order mark or the unit
    // "0" that told it, no NUL; of 8-bit text they are text like the others.
    void decide() noexcept {
        m_encoding = detectEncoding(std::string_view(m_head, m_headCount));
        m_decided = true;
        m_taken = m_headCount;
        if (m_encoding.isUtf16()) {
            return;
        }
        for (std::size_t k = 0; k < m_headCount; ++k) {
            if (m_nulSeen) {
                m_settled = m_settled || m_head[k] != 0;
            } else if (m_head[k] == 0) {
                m_nulSeen = true;
                m_settled = k == 0;  // nothing before the NUL: no line, whatever follows
            }
        }
    }

    // The next `count` bytes of the file, once its encoding is known.
    bool look(const char* bytes, std::size_t count) noexcept {
        if (m_settled || count == 0) {
            return m_settled;
        }
        std::size_t i = 0;
        if (!m_nulSeen) {
            std::size_t nul = count;
            if (!m_encoding.isUtf16()) {
                nul = findNul<char>(bytes, 0, count);
            } else {
                // Finish a unit begun in the last read.
                if (m_oddByte) {
                    if (m_lastByte == 0 && bytes[i] == 0) {
                        nul = i - 1;  // the unit began one byte earlier
                    }
                    ++i;
                    m_oddByte = false;
                }
                if (nul == count) {
                    nul = findNulUnitInBytes(bytes, i, count);
                    if (nul == count && (count - i) % 2 == 1) {
                        m_oddByte = true;
                        m_lastByte = bytes[count - 1];
                    }
                }
            }
            if (nul == count) {
                m_taken += count;
                return false;
            }
            m_nulSeen = true;
            // A NUL before any text: no line, whatever follows. (`nul` may be -1 as a size, for a
            // unit begun in the last read: the sum wraps to the right offset.)
            if (m_taken + nul == m_encoding.headerBytes()) {
                m_settled = true;
                return true;
            }
            i = nul + (m_encoding.isUtf16() ? 2 : 1);
        }
        m_settled = !allZero(bytes + i, count - i);
        m_taken += count;
        return m_settled;
    }

    std::uint64_t m_taken = 0;  // bytes looked at before this read
    TextEncoding m_encoding;
    char m_head[2] = {};
    std::size_t m_headCount = 0;
    bool m_decided = false;
    bool m_oddByte = false;  // 16-bit text: the last read ended inside a unit, whose first byte this is
    char m_lastByte = 0;
    bool m_nulSeen = false;
    bool m_settled = false;
};

}  // namespace quintolane
