#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/CodeUnitText.h"
#include "core/TextEnd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Cuts a text into lines: a line ends at CR, at LF, or at CR LF (one break); LF CR is two breaks
// with an empty line between them; a break at the very end adds no empty line; an empty text has
// no lines. The lines are views into the text: nothing is copied.
namespace quintolane {

namespace detail {

// Position of the first CR or LF at or after `from`, or `size` when there is none.
template <typename CharT>
[[nodiscard]] inline std::size_t findLineBreak(const CharT* data, std::size_t from, std::size_t size) noexcept {
    for (std::size_t i = from; i < size; ++i) {
        if (data[i] == CharT('\n') || data[i] == CharT('\r')) {
            return i;
        }
    }
    return size;
}

#if defined(__SSE2__)
template <>
[[nodiscard]] inline std::size_t findLineBreak<char>(const char* data, std::size_t from, std::size_t size) noexcept {
    // Sixteen bytes at a time: most lines of a GEDCOM file are short, but scanning them one byte
    // at a time is what the whole run would otherwise spend its time on.
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i cr = _mm_set1_epi8('\r');
    std::size_t i = from;
    while (i + 16 <= size) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const int mask = _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(block, lf), _mm_cmpeq_epi8(block, cr)));
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(static_cast<unsigned>(mask)));
        }
        i += 16;
    }
    for (; i < size; ++i) {
        if (data[i] == '\n' || data[i] == '\r') {
            return i;
        }
    }
    return size;
}

// The same for 16-bit units of either byte order: eight units at a time, for the long lines of
// 16-bit text.
template <typename UnitT>
[[nodiscard]] inline std::size_t findLineBreak16(const UnitT* data, std::size_t from, std::size_t size) noexcept {
    static constexpr UnitT kLf('\n');
    static constexpr UnitT kCr('\r');
    std::uint16_t lfBits = 0;
    std::uint16_t crBits = 0;
    std::memcpy(&lfBits, &kLf, 2);
    std::memcpy(&crBits, &kCr, 2);
    const __m128i lf = _mm_set1_epi16(static_cast<short>(lfBits));
    const __m128i cr = _mm_set1_epi16(static_cast<short>(crBits));
    std::size_t i = from;
    for (; i + 8 <= size; i += 8) {
        const __m128i block = _mm_loadu_si128(reinterpret_cast<const __m128i*>(data + i));
        const auto mask = static_cast<unsigned>(
            _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi16(block, lf), _mm_cmpeq_epi16(block, cr))));
        if (mask != 0) {
            return i + static_cast<std::size_t>(__builtin_ctz(mask)) / 2;
        }
    }
    for (; i < size; ++i) {
        if (data[i] == kLf || data[i] == kCr) {
            return i;
        }
    }
    return size;
}

template <>
[[nodiscard]] inline std::size_t findLineBreak<char16_t>(const char16_t* data, std::size_t from,
                                                         std::size_t size) noexcept {
    return findLineBreak16(data, from, size);
}

template <>
[[nodiscard]] inline std::size_t findLineBreak<SwappedUnit>(const SwappedUnit* data, std::size_t from,
                                                            std::size_t size) noexcept {
    return findLineBreak16(data, from, size);
}
#endif

}  // namespace detail

// Walks the lines of a text one after the other.
template <typename CharT>
class LineCursor {
public:
    explicit LineCursor(TextView<CharT> text) noexcept : m_data(text.data()), m_size(text.size()) {}

    // The next line into `line`; false when there is none left.
    bool next(TextView<CharT>& line) noexcept {
        if (m_position >= m_size) {
            return false;
        }
        const std::size_t end = findBreak();
        line = TextView<CharT>(m_data + m_position, end - m_position);
        m_position = end;
        if (m_position < m_size) {
            const bool carriageReturn = m_data[m_position] == CharT('\r');
            ++m_position;
            if (carriageReturn && m_position < m_size && m_data[m_position] == CharT('\n')) {
                ++m_position;
            }
        }
        return true;
    }

    // Where the next line starts, in code units from the start of the text.
    [[nodiscard]] std::size_t position() const noexcept { return m_position; }

private:
#if defined(__SSE2__)
    // Bit k set when byte m_blockStart + k of the 64-byte block is CR or LF. Most GEDCOM lines are
    // short, so one block serves several lines and each line costs a few bit operations.
    static std::uint64_t breaksIn(const char* block) noexcept {
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        std::uint64_t mask = 0;
        for (int part = 0; part < 4; ++part) {
            const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(block + 16 * part));
            const auto bits = static_cast<unsigned>(
                _mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, lf), _mm_cmpeq_epi8(bytes, cr))));
            mask |= static_cast<std::uint64_t>(bits) << (16 * part);
        }
        return mask;
    }
#endif

    std::size_t findBreak() noexcept {
#if defined(__SSE2__)
        if constexpr (sizeof(CharT) == 1) {
            std::size_t scan = m_position;
            for (;;) {
                if (scan < m_blockStart || scan >= m_blockStart + 64) {
                    if (scan + 64 > m_size) {
                        return detail::findLineBreak(m_data, scan, m_size);
                    }
                    m_blockStart = scan;
                    m_blockMask = breaksIn(m_data + m_blockStart);
                }
                const std::uint64_t ahead = m_blockMask >> (scan - m_blockStart);
                if (ahead != 0) {
                    return scan + static_cast<std::size_t>(__builtin_ctzll(ahead));
                }
                scan = m_blockStart + 64;  // no break in what is left of the block
            }
        }
#endif
        return detail::findLineBreak(m_data, m_position, m_size);
    }

    const CharT* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
    std::size_t m_blockStart = SIZE_MAX / 2;
    std::uint64_t m_blockMask = 0;
};

// The number of lines: every CR and every LF is a break, except the LF of a CR LF pair, and a
// last line without a break counts too.
template <typename CharT>
[[nodiscard]] inline std::uint64_t countLines(TextView<CharT> text) noexcept {
    std::uint64_t breaks = 0;
    std::size_t i = 0;
#if defined(__SSE2__)
    if constexpr (sizeof(CharT) == 1) {
        // Sixteen bytes at a time: each break adds 1 to a byte counter (cmpeq gives -1, subtracted),
        // the counters being summed before they can overflow. A CR LF pair counts by its LF alone:
        // the second load starts one byte later to see whether a CR is followed by LF, so pairs
        // that straddle two blocks are counted right too.
        const __m128i lf = _mm_set1_epi8('\n');
        const __m128i cr = _mm_set1_epi8('\r');
        const __m128i zero = _mm_setzero_si128();
        while (i + 17 <= text.size()) {
            __m128i counts = zero;
            for (int round = 0; round < 255 && i + 17 <= text.size(); ++round, i += 16) {
                const __m128i here = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i));
                const __m128i next = _mm_loadu_si128(reinterpret_cast<const __m128i*>(text.data() + i + 1));
                const __m128i isCr = _mm_cmpeq_epi8(here, cr);
                const __m128i isLf = _mm_cmpeq_epi8(here, lf);
                const __m128i isPair = _mm_and_si128(isCr, _mm_cmpeq_epi8(next, lf));
                counts = _mm_sub_epi8(counts, _mm_add_epi8(_mm_andnot_si128(isPair, isCr), isLf));
            }
            const __m128i sums = _mm_sad_epu8(counts, zero);
            breaks += static_cast<std::uint64_t>(_mm_cvtsi128_si64(sums)) +
                      static_cast<std::uint64_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(sums, sums)));
        }
    }
#endif
    for (; i < text.size(); ++i) {
        if (text[i] == CharT('\r')) {
            ++breaks;
            if (i + 1 < text.size() && text[i + 1] == CharT('\n')) {
                ++i;
            }
        } else if (text[i] == CharT('\n')) {
            ++breaks;
        }
    }
    const bool openLastLine = !text.empty() && text.back() != CharT('\r') && text.back() != CharT('\n');
    return breaks + (openLastLine ? 1 : 0);
}

}  // namespace quintolane
