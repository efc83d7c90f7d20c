#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>

#include "CodeUnitText.h"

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
#endif

}  // namespace detail

// The text up to its first NUL code unit: a NUL ends the text.
template <typename CharT>
[[nodiscard]] inline TextView<CharT> cutAtNul(TextView<CharT> text) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        const void* nul = std::memchr(text.data(), 0, text.size());
        return nul == nullptr ? text : text.substr(0, static_cast<std::size_t>(static_cast<const CharT*>(nul) - text.data()));
    } else {
        const auto at = text.find(CharT(0));
        return at == TextView<CharT>::npos ? text : text.substr(0, at);
    }
}

// Walks the lines of a text one after the other.
template <typename CharT>
class LineCursor {
public:
    explicit LineCursor(TextView<CharT> text) noexcept : data_(text.data()), size_(text.size()) {}

    // The next line into `line`; false when there is none left.
    bool next(TextView<CharT>& line) noexcept {
        if (position_ >= size_) {
            return false;
        }
        const std::size_t end = detail::findLineBreak(data_, position_, size_);
        line = TextView<CharT>(data_ + position_, end - position_);
        position_ = end;
        if (position_ < size_) {
            const bool carriageReturn = data_[position_] == CharT('\r');
            ++position_;
            if (carriageReturn && position_ < size_ && data_[position_] == CharT('\n')) {
                ++position_;
            }
        }
        return true;
    }

    // Where the next line starts, in code units from the start of the text.
    [[nodiscard]] std::size_t position() const noexcept { return position_; }

private:
    const CharT* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

template <typename CharT>
[[nodiscard]] inline std::uint64_t countLines(TextView<CharT> text) noexcept {
    LineCursor<CharT> cursor(text);
    TextView<CharT> line;
    std::uint64_t count = 0;
    while (cursor.next(line)) {
        ++count;
    }
    return count;
}

}  // namespace quintolane
