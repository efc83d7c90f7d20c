#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/BreakBits.h"
#include "core/CodeUnitText.h"
#include "core/LineBreaks.h"
#include "core/TextEnd.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// Cuts a text into lines: a line ends at CR, at LF, or at CR LF (one break); LF CR is two breaks
// with an empty line between them, unless the text ends its lines with LF CR (see LineBreaks.h),
// where it is one break too; a break at the very end adds no empty line; an empty text has no
// lines. The lines are views into the text: nothing is copied.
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

// The line breaks of a whole text, from its first break.
template <typename CharT>
[[nodiscard]] inline LineBreaks lineBreaksOf(TextView<CharT> text) noexcept {
    return lineBreaksAt<CharT>(text.data(), detail::findLineBreak<CharT>(text.data(), 0, text.size()), text.size());
}

// Walks the lines of a text one after the other.
template <typename CharT>
class LineCursor {
public:
    explicit LineCursor(TextView<CharT> text, LineBreaks breaks = LineBreaks::Usual) noexcept
        : m_data(text.data()), m_size(text.size()), m_lfCr(breaks == LineBreaks::LfCr) {}

    // The next line into `line`; false when there is none left.
    bool next(TextView<CharT>& line) noexcept {
        if (m_position >= m_size) {
            return false;
        }
        while (m_ends == 0) {
            if (m_blockStart + detail::kBlockUnits >= m_size) {
                // No break left: the last line runs to the end of the text.
                line = TextView<CharT>(m_data + m_position, m_size - m_position);
                m_position = m_size;
                return true;
            }
            loadNextBlock();
        }
        const std::size_t end = m_blockStart + static_cast<std::size_t>(__builtin_ctzll(m_ends));
        m_ends &= m_ends - 1;
        line = TextView<CharT>(m_data + m_position, end - m_position);
        const CharT unit = m_data[end];
        const bool pair = end + 1 < m_size && ((unit == CharT('\r') && m_data[end + 1] == CharT('\n')) ||
                                               (m_lfCr && unit == CharT('\n') && m_data[end + 1] == CharT('\r')));
        m_position = end + (pair ? 2 : 1);
        return true;
    }

    // Where the next line starts, in code units from the start of the text.
    [[nodiscard]] std::size_t position() const noexcept { return m_position; }

private:
    // The line ends of the next block: every CR, and every LF that no CR comes right before; in a
    // text that ends its lines with LF CR, the first unit of every pair and of every single break.
    void loadNextBlock() noexcept {
        m_blockStart += detail::kBlockUnits;
        const std::size_t left = m_size - m_blockStart;
        const detail::BreakBits bits = left >= detail::kBlockUnits
                                           ? detail::breakBits<CharT>(m_data + m_blockStart)
                                           : detail::breakBitsOfTail<CharT>(m_data + m_blockStart, left);
        if (m_lfCr) {
            m_ends = detail::lfCrBreakStarts(bits, m_pairs);
            return;
        }
        m_ends = (bits.cr | bits.lf) & ~(bits.lf & ((bits.cr << 1) | m_pairs.crBefore));
        m_pairs.crBefore = bits.cr >> 63;
    }

    const CharT* m_data;
    std::size_t m_size;
    std::size_t m_position = 0;
    std::size_t m_blockStart = std::size_t{0} - detail::kBlockUnits;  // the first block loaded starts at 0
    std::uint64_t m_ends = 0;                                         // line ends of the block not taken yet
    detail::PairCarry m_pairs;                                        // what the unit before the block was
    bool m_lfCr;
};

}  // namespace quintolane
