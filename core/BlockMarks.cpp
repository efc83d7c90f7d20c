/*
 * Scans text in blocks of 64 units and sets one bit per unit, bit k for unit k, in masks for line
 * ends, zeros that open a line and possible tag starts. markBlocks hands the work to one of three
 * routines, plain, SSE2 or AVX2, which compute the same masks at different speeds and so have to
 * be changed together. Each looks one unit back and one ahead, so the units just before the first
 * block and just after the last must be readable. fastestMarkingPath and markingPaths tell which
 * routines this processor can run.
 */
#include "core/BlockMarks.h"

#include <array>
#include <type_traits>

#include "core/CodeUnitText.h"
#include "core/RuleTags.h"
#include "core/SwappedUnit.h"

#if defined(__GNUC__) && defined(__x86_64__)
// The compiler is tested as well as the processor, because the target attributes and
// __builtin_cpu_supports used below are GCC extensions, which Clang shares.
#define QUINTOLANE_X86_MARKING 1
#include <immintrin.h>
#endif

namespace quintolane::detail {

namespace {

// The letters of a tag that are looked at: the first two tell the table's tags apart from nearly
// everything else a file holds, and what else they let through is told apart by the rules.
constexpr std::size_t kLettersLookedAt = 2;

// Spells out the rules the vector routines follow. At k = 0 it reads first[-1] and at k = 63 it
// reads first[64], which belong to the neighbouring blocks, so a pair split between two blocks is
// still recognised.
template <typename CharT>
void markOneByOne(const CharT* units, std::size_t count, LineBreaks breaks, BlockMarks* marks) noexcept {
    const bool lfCr = breaks == LineBreaks::LfCr;
    for (std::size_t block = 0; block < count; ++block) {
        const CharT* first = units + block * 64;
        BlockMarks& mark = marks[block];
        mark = {};
        for (std::size_t k = 0; k < 64; ++k) {
            const std::uint32_t unit = unitValue(first[k]);
            const std::uint32_t before = unitValue(first[k - 1]);
            const std::uint32_t after = unitValue(first[k + 1]);
            const std::uint64_t bit = std::uint64_t{1} << k;
            const bool beforeIsBreak = before == '\r' || before == '\n';
            // A CR LF pair counts as one line end, marked at its CR. In "a\r\nb\n" the bits set
            // are 1 and 4, while crLf gets bit 1 alone.
            mark.lineEnds |= unit == '\r' || (unit == '\n' && before != '\r') ? bit : 0;
            mark.crLf |= unit == '\r' && after == '\n' ? bit : 0;
            mark.zeroLines |= unit == '0' && beforeIsBreak ? bit : 0;
            for (const RuleTag& tag : kRuleTags) {
                bool starts = true;
                for (std::size_t j = 0; j < kLettersLookedAt; ++j) {
                    starts = starts && unitValue(first[k + j]) == static_cast<unsigned char>(tag.letters[j]);
                }
                mark.tags |= starts ? bit : 0;
            }
            // These two masks are filled only for LfCr; for other line breaks they stay as
            // initialised and hold no information.
            if (lfCr) {
                mark.cr |= unit == '\r' ? bit : 0;
                mark.lf |= unit == '\n' ? bit : 0;
            }
        }
    }
}

#if defined(QUINTOLANE_X86_MARKING)

// Units of any width read as bytes of their value: an 8-bit unit as it is, a 16-bit unit as its
// value when below 256 and as 0 or 255 otherwise, neither of which is a unit looked for.
template <typename CharT>
__m128i bytesOf16(const CharT* units) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        return _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
    } else {
        __m128i low = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units));
        __m128i high = _mm_loadu_si128(reinterpret_cast<const __m128i*>(units + 8));
        // The bytes are put in order before packing: a swapped CR is held as 0x0D00, which would
        // otherwise saturate to 255 and be missed.
        if constexpr (std::is_same_v<CharT, SwappedUnit>) {
            low = _mm_or_si128(_mm_slli_epi16(low, 8), _mm_srli_epi16(low, 8));
            high = _mm_or_si128(_mm_slli_epi16(high, 8), _mm_srli_epi16(high, 8));
        }
        // Saturation, not truncation, is what keeps wide units apart: 0x010D becomes 255 and not a
        // CR. The input is taken as signed, so units from 0x8000 up become 0.
        return _mm_packus_epi16(low, high);
    }
}

// Takes the top bit of each byte, lane 0 giving bit 0; the lanes come from comparisons and are all
// ones or all zeros.
std::uint64_t bitsOf(__m128i lanes) noexcept {
    return static_cast<unsigned>(_mm_movemask_epi8(lanes));
}

template <typename CharT>
void markSse2(const CharT* units, std::size_t count, LineBreaks breaks, BlockMarks* marks) noexcept {
    const __m128i cr = _mm_set1_epi8('\r');
    const __m128i lf = _mm_set1_epi8('\n');
    const __m128i zero = _mm_set1_epi8('0');
    const bool lfCr = breaks == LineBreaks::LfCr;
    for (std::size_t block = 0; block < count; ++block) {
        BlockMarks mark;
        for (unsigned part = 0; part < 4; ++part) {
            const CharT* at = units + block * 64 + part * 16;
            // Loading the same text shifted by one unit puts each unit's neighbours in its own
            // lane, so the edges between parts need no special handling.
            const __m128i before = bytesOf16<CharT>(at - 1);
            const __m128i here = bytesOf16<CharT>(at);
            const __m128i after = bytesOf16<CharT>(at + 1);
            const __m128i isCr = _mm_cmpeq_epi8(here, cr);
            const __m128i isLf = _mm_cmpeq_epi8(here, lf);
            const __m128i crBefore = _mm_cmpeq_epi8(before, cr);
            const __m128i breakBefore = _mm_or_si128(crBefore, _mm_cmpeq_epi8(before, lf));
            __m128i tags = _mm_setzero_si128();
            for (const RuleTag& tag : kRuleTags) {
                tags = _mm_or_si128(tags, _mm_and_si128(_mm_cmpeq_epi8(here, _mm_set1_epi8(tag.letters[0])),
                                                        _mm_cmpeq_epi8(after, _mm_set1_epi8(tag.letters[1]))));
            }
            // Part 3 holds units 48 to 63, so its 16 bits move up by 48.
            const unsigned shift = 16 * part;
            mark.lineEnds |= bitsOf(_mm_or_si128(isCr, _mm_andnot_si128(crBefore, isLf))) << shift;
            mark.crLf |= bitsOf(_mm_and_si128(isCr, _mm_cmpeq_epi8(after, lf))) << shift;
            mark.zeroLines |= bitsOf(_mm_and_si128(_mm_cmpeq_epi8(here, zero), breakBefore)) << shift;
            mark.tags |= bitsOf(tags) << shift;
            if (lfCr) {
                mark.cr |= bitsOf(isCr) << shift;
                mark.lf |= bitsOf(isLf) << shift;
            }
        }
        marks[block] = mark;
    }
}

// For each letter looked at, the rows of the table whose letter has a given low and a given high
// half: a byte is that letter of row r when bit r is set in both halves' entries. With one row per
// bit this is an exact test, made for 32 bytes at once by two table look-ups.
struct HalfTables {
    std::array<std::array<std::uint8_t, 16>, kLettersLookedAt> low{};
    std::array<std::array<std::uint8_t, 16>, kLettersLookedAt> high{};
};
static_assert(kRuleTags.size() <= 8, "one bit of a byte per row of the table");

// A letter 0x41 in row 2 sets bit 2 in low[1] and in high[4]. Rows must not share a bit: with 0x41
// and 0x52 on the same one, 0x42 and 0x51 would pass too.
constexpr HalfTables kHalfTables = [] {
    HalfTables tables;
    for (std::size_t row = 0; row < kRuleTags.size(); ++row) {
        for (std::size_t j = 0; j < kLettersLookedAt; ++j) {
            const auto letter = static_cast<unsigned char>(kRuleTags[row].letters[j]);
            tables.low[j][letter & 15U] = static_cast<std::uint8_t>(tables.low[j][letter & 15U] | (1U << row));
            tables.high[j][letter >> 4U] = static_cast<std::uint8_t>(tables.high[j][letter >> 4U] | (1U << row));
        }
    }
    return tables;
}();

template <typename CharT>
__attribute__((target("avx2"))) __m256i bytesOf32(const CharT* units) noexcept {
    if constexpr (sizeof(CharT) == 1) {
        return _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
    } else {
        __m256i low = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units));
        __m256i high = _mm256_loadu_si256(reinterpret_cast<const __m256i*>(units + 16));
        if constexpr (std::is_same_v<CharT, SwappedUnit>) {
            low = _mm256_or_si256(_mm256_slli_epi16(low, 8), _mm256_srli_epi16(low, 8));
            high = _mm256_or_si256(_mm256_slli_epi16(high, 8), _mm256_srli_epi16(high, 8));
        }
        // The packing works within each half of the register: the quarters are put back in order.
        return _mm256_permute4x64_epi64(_mm256_packus_epi16(low, high), 0xD8);
    }
}

// The conversion to 32 unsigned bits comes first because the mask is a signed int: with lane 31
// set it is negative, and widening it directly would fill bits 32 to 63 with ones.
__attribute__((target("avx2"))) inline std::uint64_t bitsOf(__m256i lanes) noexcept {
    return static_cast<std::uint32_t>(_mm256_movemask_epi8(lanes));
}

// The rows of the table whose letter `j` the bytes are.
__attribute__((target("avx2"))) inline __m256i rowsOf(__m256i bytes, __m256i lowTable, __m256i highTable) noexcept {
    // Masking serves both look-ups. The shuffle yields 0 for an index with its top bit set, and
    // the 16-bit shift brings in bits from the neighbouring byte, which have to be cleared.
    const __m256i lowHalf = _mm256_set1_epi8(0x0F);
    const __m256i low = _mm256_shuffle_epi8(lowTable, _mm256_and_si256(bytes, lowHalf));
    const __m256i high = _mm256_shuffle_epi8(highTable, _mm256_and_si256(_mm256_srli_epi16(bytes, 4), lowHalf));
    return _mm256_and_si256(low, high);
}

// The 16 entries are repeated in both halves of the register, since the byte shuffle looks up each
// half separately.
__attribute__((target("avx2"))) inline __m256i table(const std::array<std::uint8_t, 16>& entries) noexcept {
    return _mm256_broadcastsi128_si256(_mm_loadu_si128(reinterpret_cast<const __m128i*>(entries.data())));
}

// Compiled for AVX2 whatever the build's own target is, so it may run only where hasAvx2 has
// returned true.
template <typename CharT>
__attribute__((target("avx2"))) void markAvx2(const CharT* units, std::size_t count, LineBreaks breaks,
                                              BlockMarks* marks) noexcept {
    const __m256i cr = _mm256_set1_epi8('\r');
    const __m256i lf = _mm256_set1_epi8('\n');
    const __m256i zero = _mm256_set1_epi8('0');
    const bool lfCr = breaks == LineBreaks::LfCr;
    const __m256i firstLow = table(kHalfTables.low[0]);
    const __m256i firstHigh = table(kHalfTables.high[0]);
    const __m256i secondLow = table(kHalfTables.low[1]);
    const __m256i secondHigh = table(kHalfTables.high[1]);
    for (std::size_t block = 0; block < count; ++block) {
        BlockMarks mark;
        for (unsigned part = 0; part < 2; ++part) {
            const CharT* at = units + block * 64 + part * 32;
            const __m256i before = bytesOf32<CharT>(at - 1);
            const __m256i here = bytesOf32<CharT>(at);
            const __m256i after = bytesOf32<CharT>(at + 1);
            const __m256i isCr = _mm256_cmpeq_epi8(here, cr);
            const __m256i isLf = _mm256_cmpeq_epi8(here, lf);
            const __m256i crBefore = _mm256_cmpeq_epi8(before, cr);
            const __m256i breakBefore = _mm256_or_si256(crBefore, _mm256_cmpeq_epi8(before, lf));
            // A bit survives only if both letters match in the same row, so the first letter of
            // one tag followed by the second of another is not marked.
            const __m256i rows =
                _mm256_and_si256(rowsOf(here, firstLow, firstHigh), rowsOf(after, secondLow, secondHigh));
            const unsigned shift = 32 * part;
            mark.lineEnds |= bitsOf(_mm256_or_si256(isCr, _mm256_andnot_si256(crBefore, isLf))) << shift;
            mark.crLf |= bitsOf(_mm256_and_si256(isCr, _mm256_cmpeq_epi8(after, lf))) << shift;
            mark.zeroLines |= bitsOf(_mm256_and_si256(_mm256_cmpeq_epi8(here, zero), breakBefore)) << shift;
            // Lanes equal to zero are those without a tag, hence the inversion. It also sets the
            // upper 32 bits, which are masked off so that part 0 does not mark units 32 to 63.
            mark.tags |= (~bitsOf(_mm256_cmpeq_epi8(rows, _mm256_setzero_si256())) & 0xFFFFFFFFU) << shift;
            if (lfCr) {
                mark.cr |= bitsOf(isCr) << shift;
                mark.lf |= bitsOf(isLf) << shift;
            }
        }
        marks[block] = mark;
    }
}

bool hasAvx2() noexcept {
    // Needed in case this runs while static objects are still being constructed, before the
    // processor's features have been read.
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;
}

#endif

}  // namespace

// Lists the usable routines from the plainest to the widest. SSE2 needs no test, being part of
// every x86-64 processor.
std::vector<MarkingPath> markingPaths() {
    std::vector<MarkingPath> paths{MarkingPath::OneByOne};
#if defined(QUINTOLANE_X86_MARKING)
    paths.push_back(MarkingPath::Sse2);
    if (hasAvx2()) {
        paths.push_back(MarkingPath::Avx2);
    }
#endif
    return paths;
}

MarkingPath fastestMarkingPath() noexcept {
#if defined(QUINTOLANE_X86_MARKING)
    // The processor is asked once, on the first call, and the answer is kept.
    static const MarkingPath fastest = hasAvx2() ? MarkingPath::Avx2 : MarkingPath::Sse2;
    return fastest;
#else
    return MarkingPath::OneByOne;
#endif
}

// The path is not checked against the processor, so callers should pass one that markingPaths or
// fastestMarkingPath returned.
template <typename CharT>
void markBlocks(MarkingPath path, const CharT* units, std::size_t count, LineBreaks breaks,
                BlockMarks* marks) noexcept {
    switch (path) {
#if defined(QUINTOLANE_X86_MARKING)
        case MarkingPath::Avx2:
            markAvx2(units, count, breaks, marks);
            return;
        case MarkingPath::Sse2:
            markSse2(units, count, breaks, marks);
            return;
#endif
        // Also takes the vector paths in builds that lack them, with the same marks as the result.
        default:
            markOneByOne(units, count, breaks, marks);
            return;
    }
}

// The template's body is visible only in this file, so each unit type used elsewhere needs its
// instantiation here, or linking fails.
template void markBlocks<char>(MarkingPath, const char*, std::size_t, LineBreaks, BlockMarks*) noexcept;
template void markBlocks<char16_t>(MarkingPath, const char16_t*, std::size_t, LineBreaks, BlockMarks*) noexcept;
template void markBlocks<SwappedUnit>(MarkingPath, const SwappedUnit*, std::size_t, LineBreaks, BlockMarks*) noexcept;

}  // namespace quintolane::detail
