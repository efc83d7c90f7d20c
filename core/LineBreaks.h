#pragma once

#include <cstddef>
#include <cstdint>

// How the lines of a text end. In most files a line ends at CR, at LF, or at CR LF, which is one
// break, and LF CR is two breaks with an empty line between them. GEDCOM also allows LF CR as a
// line terminator: a file whose first line break is LF immediately followed by CR ends its lines so,
// and in such a file each LF CR is one break too (a lone CR or LF, and CR LF, still end a line).
namespace quintolane {

enum class LineBreaks : std::uint8_t { Usual, LfCr };

// The line breaks of a text of `size` units whose first CR or LF is at `firstBreak` (`size` when it
// has none).
template <typename CharT>
[[nodiscard]] constexpr LineBreaks lineBreaksAt(const CharT* units, std::size_t firstBreak, std::size_t size) noexcept {
    return firstBreak + 1 < size && units[firstBreak] == CharT('\n') && units[firstBreak + 1] == CharT('\r')
               ? LineBreaks::LfCr
               : LineBreaks::Usual;
}

}  // namespace quintolane
