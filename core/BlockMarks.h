#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "core/LineBreaks.h"

// What the skipping pass looks for in a text, found a block of 64 code units at a time with the
// widest instructions the processor has: where lines end, where the first two letters of a tag of
// the rules' table stand (RuleTags.h), and where a line starts with the digit 0, as a record's
// first line does. A bit per unit, so that lines which hold none of the tags are gone over with a
// few bit operations per block rather than a look at each of their units.
namespace quintolane::detail {

struct BlockMarks {
    // Bit k: unit k ends a line in a text whose lines end the usual way (LineBreaks::Usual): it is
    // a CR, or an LF that no CR comes right before.
    std::uint64_t lineEnds = 0;
    std::uint64_t crLf = 0;       // a CR with an LF right after it
    std::uint64_t tags = 0;       // the first of two units that start a tag of the table
    std::uint64_t zeroLines = 0;  // the digit 0 right after a CR or an LF
    // Only for a text whose lines end with LF CR, whose breaks depend on more than the unit before
    // (0 otherwise): a CR, an LF.
    std::uint64_t cr = 0;
    std::uint64_t lf = 0;
};

// The units read before the first block marked and after the last: the unit before a line's
// first, the second letter of a tag.
inline constexpr std::size_t kMarkLookbehind = 1;
inline constexpr std::size_t kMarkLookahead = 1;

// The ways of marking blocks: one unit at a time (the plain reading, for any processor and for
// the tests), 16 bytes at a time (every x86-64 processor), 32 bytes at a time (those with AVX2).
enum class MarkingPath : std::uint8_t { OneByOne, Sse2, Avx2 };

// The paths this processor can take, the fastest last.
[[nodiscard]] std::vector<MarkingPath> markingPaths();

// The fastest of them, found once.
[[nodiscard]] MarkingPath fastestMarkingPath() noexcept;

// Marks the `count` blocks of 64 units at `units` into `marks`, by `path` (one this processor can
// take), for a text whose lines end as `breaks` says. The unit before the blocks and the one after
// them are read as well and must be there. CharT is char, char16_t or SwappedUnit.
template <typename CharT>
void markBlocks(MarkingPath path, const CharT* units, std::size_t count, LineBreaks breaks, BlockMarks* marks) noexcept;

}  // namespace quintolane::detail
