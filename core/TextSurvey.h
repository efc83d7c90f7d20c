#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>

#include "core/LineBreaks.h"
#include "core/TextEncoding.h"

namespace quintolane {

// What one look at every unit of a file's text tells before the run: where the text ends (at its
// first NUL unit, which ends it, or at the end of the bytes), how its lines end (see LineBreaks.h)
// and how many lines it has, with the line-break rules of LineCursor.
struct TextSurvey {
    // Bytes of the text, the byte-order mark included: those before the first NUL unit, or all of
    // them (an odd last byte of 16-bit text stays, for the run to refuse it).
    std::size_t textSize = 0;
    bool endedAtNul = false;
    // When a NUL ended a text that has something before it: whether anything but NUL bytes comes
    // after it before the end of the bytes (the file is then no whole text, and is refused), and
    // the line, counted from 1, on which the NUL lies.
    bool textAfterNul = false;
    std::uint64_t nulLine = 0;
    LineBreaks breaks = LineBreaks::Usual;
    std::uint64_t lineCount = 0;
};

namespace detail {
// The survey looks at the text in windows: a small first one, then larger ones, shared among the
// threads.
inline constexpr std::size_t kFirstSurveyWindowBytes = std::size_t{1} << 20;
inline constexpr std::size_t kSurveyWindowBytes = std::size_t{8} << 20;
}  // namespace detail

// Called with each window of bytes [offset, offset + length) before it is read, to read in the
// pages of a mapped file; false when they are gone (the file was cut short).
using PrepareWindow = std::function<bool(std::size_t offset, std::size_t length)>;

// Surveys the `size` bytes at `data`, of a file in `encoding`. The text is looked at in windows, in
// order, shared among up to `threads` threads; the first window is looked at alone, so that a text
// that ends at once (a file of zeros) is done with before any thread starts. The bytes after the
// first NUL are only looked at for anything but zeros, up to the first such byte. Returns nothing
// when `prepare` says a window is gone.
[[nodiscard]] std::optional<TextSurvey> surveyText(const char* data, std::size_t size, const TextEncoding& encoding,
                                                   unsigned threads, const PrepareWindow& prepare = {});

// How the lines of the `size` bytes at `data` end, told by the survey's first window alone, whose
// bytes must be read in already: nothing when the file is no longer than that window, when the
// window holds a NUL or no line break, or when its first break is its last unit (what follows it
// tells how lines end). When it gives an answer, surveyText gives the same.
[[nodiscard]] std::optional<LineBreaks> lineBreaksOfFirstWindow(const char* data, std::size_t size,
                                                                const TextEncoding& encoding) noexcept;

}  // namespace quintolane
