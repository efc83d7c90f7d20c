#pragma once

#include <array>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>

#include "core/BlockMarks.h"
#include "core/BreakBits.h"
#include "core/CodeUnitText.h"
#include "core/LineBreaks.h"
#include "core/NameSwapRules.h"

// Walks the lines of a text as LineCursor does, line for line the same, and goes over the lines
// that hold no tag of the rules' table in one step: a block of 64 units that holds none costs a
// few bit operations whatever its lines are (see BlockMarks.h). What it tells of the lines it
// goes over is what a pass needs to copy them without looking at them: how many there are, whether
// every one ends with CR LF, and where the last of them that starts a record begins.
namespace quintolane::detail {

template <typename CharT>
class SkippingLineCursor {
public:
    static constexpr std::size_t kNone = SIZE_MAX;

    // The lines that skip() went over: units [from, to) of the text.
    struct Skipped {
        std::size_t from = 0;
        std::size_t to = 0;
        std::uint64_t lines = 0;
        bool allEndWithCrLf = true;  // a last line without a break does not
        // The start of the last of them at which the rules start afresh (NameSwapRules::resetsNames).
        std::size_t lastRecordStart = kNone;
    };

    // With `stopAtRecords`, skip() also stops before every line that starts with the digit 0, so
    // that a pass can stop before the first line at which the text may be cut.
    explicit SkippingLineCursor(TextView<CharT> text, LineBreaks breaks = LineBreaks::Usual,
                                bool stopAtRecords = false) noexcept
        : m_data(text.data()),
          m_size(text.size()),
          m_breaks(breaks),
          m_lfCr(breaks == LineBreaks::LfCr),
          m_stopAtRecords(stopAtRecords),
          m_path(fastestMarkingPath()) {
        if (m_size != 0) {
            loadNextBlock();
        }
    }

    // For the tests: the same with the marking done by `path`.
    SkippingLineCursor(TextView<CharT> text, LineBreaks breaks, bool stopAtRecords, MarkingPath path) noexcept
        : m_data(text.data()),
          m_size(text.size()),
          m_breaks(breaks),
          m_lfCr(breaks == LineBreaks::LfCr),
          m_stopAtRecords(stopAtRecords),
          m_path(path) {
        if (m_size != 0) {
            loadNextBlock();
        }
    }

    // Goes over the whole lines from here that hold no tag of the table, up to the first that
    // holds one: true when there is such a line, which next() gives; false when the text ended.
    bool skip(Skipped& skipped) noexcept {
        skipped = {m_position, m_position, 0, true, kNone};
        if (m_position >= m_size) {
            return false;
        }
        std::uint64_t lines = 0;
        std::uint64_t notCrLf = 0;
        std::size_t lastEnd = kNone;
        // The start of the last line gone over that starts with 0, which may start a record.
        std::size_t lastZeroLine = kNone;
        bool lineFollows = true;
        for (;;) {
            const std::uint64_t stops = m_stopAtRecords ? (m_tags | m_zeroLines) : m_tags;
            const std::uint64_t ends =
                stops != 0 ? m_ends & lowBits(static_cast<unsigned>(std::countr_zero(stops))) : m_ends;
            if (ends != 0) {
                const auto last = static_cast<unsigned>(63 - std::countl_zero(ends));
                lines += countOnes(ends);
                notCrLf |= ends & ~m_crLfEnds;
                const std::uint64_t starts = m_zeroLines & bitsThrough(last);
                if (starts != 0) {
                    lastZeroLine = m_blockStart + static_cast<unsigned>(63 - std::countl_zero(starts));
                } else if (m_openZeroLine != kNone) {
                    lastZeroLine = m_openZeroLine;
                }
                m_openZeroLine = kNone;
                m_ends &= ~ends;
                m_tags &= ~bitsThrough(last);
                m_zeroLines &= ~bitsThrough(last);
                lastEnd = m_blockStart + last;
            }
            if (stops != 0) {
                break;
            }
            if (m_lastBlock) {
                lineFollows = false;
                break;
            }
            // The line that goes on into the next block: whether it starts with 0 is seen here.
            if (m_zeroLines != 0) {
                m_openZeroLine = m_blockStart + static_cast<unsigned>(std::countr_zero(m_zeroLines));
            }
            loadNextBlock();
        }
        if (lastEnd != kNone) {
            m_position = lastEnd + breakLength(lastEnd);
        }
        if (!lineFollows) {
            if (m_position < m_size) {
                // The last line, without a break.
                ++lines;
                notCrLf = 1;
                if (m_zeroLines != 0) {
                    lastZeroLine = m_blockStart + static_cast<unsigned>(std::countr_zero(m_zeroLines));
                } else if (m_openZeroLine != kNone) {
                    lastZeroLine = m_openZeroLine;
                }
                m_position = m_size;
            }
            m_tags = 0;
            m_zeroLines = 0;
        }
        skipped.lines = lines;
        skipped.allEndWithCrLf = notCrLf == 0;
        skipped.to = m_position;
        skipped.lastRecordStart = lastRecordStart(skipped.from, lastZeroLine);
        return lineFollows;
    }

    // The next line into `line`; false when there is none left.
    bool next(TextView<CharT>& line) noexcept {
        if (m_position >= m_size) {
            return false;
        }
        m_openZeroLine = kNone;
        while (m_ends == 0) {
            if (m_lastBlock) {
                line = TextView<CharT>(m_data + m_position, m_size - m_position);
                m_position = m_size;
                m_tags = 0;
                m_zeroLines = 0;
                return true;
            }
            loadNextBlock();
        }
        const auto bit = static_cast<unsigned>(std::countr_zero(m_ends));
        const std::size_t end = m_blockStart + bit;
        m_ends &= m_ends - 1;
        line = TextView<CharT>(m_data + m_position, end - m_position);
        goPast(bit);
        return true;
    }

    // Where the next line starts, in code units from the start of the text.
    [[nodiscard]] std::size_t position() const noexcept { return m_position; }

private:
    static constexpr std::size_t kBlockUnits = 64;
    static constexpr std::size_t kBatchBlocks = 16;

    [[nodiscard]] static constexpr std::uint64_t lowBits(unsigned count) noexcept {
        return (std::uint64_t{1} << count) - 1;  // count < 64
    }
    [[nodiscard]] static constexpr std::uint64_t bitsThrough(unsigned bit) noexcept {
        return bit == 63 ? ~std::uint64_t{0} : (std::uint64_t{2} << bit) - 1;
    }

    // The units a break that starts at `end` takes: two for a pair, one otherwise.
    [[nodiscard]] std::size_t breakLength(std::size_t end) const noexcept {
        const CharT unit = m_data[end];
        const bool pair = end + 1 < m_size && ((unit == CharT('\r') && m_data[end + 1] == CharT('\n')) ||
                                               (m_lfCr && unit == CharT('\n') && m_data[end + 1] == CharT('\r')));
        return pair ? 2 : 1;
    }

    // Past the break that starts at bit `bit` of the block: the marks up to it are gone.
    void goPast(unsigned bit) noexcept {
        const std::size_t end = m_blockStart + bit;
        m_position = end + breakLength(end);
        m_tags &= ~bitsThrough(bit);
        m_zeroLines &= ~bitsThrough(bit);
    }

    // The start of the last line from `from` on that starts a record, `lastZeroLine` being the
    // last that starts with 0. It almost always is one; when not, the lines before it are looked at,
    // back to `from`.
    [[nodiscard]] std::size_t lastRecordStart(std::size_t from, std::size_t lastZeroLine) const noexcept {
        while (lastZeroLine != kNone && !startsRecord(lastZeroLine)) {
            std::size_t start = kNone;
            for (std::size_t k = lastZeroLine; k > from; --k) {
                if (m_data[k - 1] == CharT('0') &&
                    (k - 1 == from || m_data[k - 2] == CharT('\r') || m_data[k - 2] == CharT('\n'))) {
                    start = k - 1;
                    break;
                }
            }
            lastZeroLine = start;
        }
        return lastZeroLine;
    }

    [[nodiscard]] static constexpr std::uint64_t countOnes(std::uint64_t bits) noexcept {
        // std::popcount is a library call on processors without the instruction.
        bits -= (bits >> 1) & 0x5555555555555555ULL;
        bits = (bits & 0x3333333333333333ULL) + ((bits >> 2) & 0x3333333333333333ULL);
        bits = (bits + (bits >> 4)) & 0x0F0F0F0F0F0F0F0FULL;
        return (bits * 0x0101010101010101ULL) >> 56;
    }

    // Whether the line that starts at `start` is one at which the rules start afresh: its level,
    // the units before its first blank, is a number of value 0. Only that far is looked at, so that
    // a long line costs nothing more.
    [[nodiscard]] bool startsRecord(std::size_t start) const noexcept {
        if (start + 1 < m_size && m_data[start + 1] == CharT(' ')) {
            return true;  // "0 …", as nearly every record starts
        }
        std::size_t after = start;
        while (after < m_size && m_data[after] == CharT('0')) {
            ++after;
        }
        return NameSwapRules<CharT>::resetsNames(TextView<CharT>(m_data + start, std::min(after + 1, m_size) - start));
    }

    void loadNextBlock() noexcept {
        m_blockStart += kBlockUnits;
        if (m_marked == m_taken) {
            markBatch();
        }
        const BlockMarks& marks = m_marks[m_taken++];
        m_lastBlock = m_blockStart + kBlockUnits >= m_size;
        m_ends = m_lfCr ? lfCrBreakStarts(BreakBits{marks.cr, marks.lf}, m_pairs) : marks.lineEnds;
        m_crLfEnds = m_ends & marks.crLf;
        m_tags = marks.tags;
        m_zeroLines = marks.zeroLines;
    }

    // Marks the blocks from m_blockStart on, as many as have the units around them inside the text;
    // the first and the last are marked from a copy, with an LF before the text's first unit (its
    // start is a line's) and zeros after its last.
    void markBatch() noexcept {
        const std::size_t left = m_size - m_blockStart;
        m_taken = 0;
        if (m_blockStart >= kMarkLookbehind && left >= kBlockUnits + kMarkLookahead) {
            m_marked = std::min(kBatchBlocks, (left - kMarkLookahead) / kBlockUnits);
            markBlocks<CharT>(m_path, m_data + m_blockStart, m_marked, m_breaks, m_marks.data());
            return;
        }
        std::array<CharT, kMarkLookbehind + kBlockUnits + kMarkLookahead> copy{};
        copy[0] = m_blockStart == 0 ? CharT('\n') : m_data[m_blockStart - 1];
        std::memcpy(static_cast<void*>(copy.data() + kMarkLookbehind), m_data + m_blockStart,
                    std::min(left, kBlockUnits + kMarkLookahead) * sizeof(CharT));
        m_marked = 1;
        markBlocks<CharT>(m_path, copy.data() + kMarkLookbehind, 1, m_breaks, m_marks.data());
    }

    const CharT* m_data;
    std::size_t m_size;
    LineBreaks m_breaks;
    bool m_lfCr;
    bool m_stopAtRecords;
    MarkingPath m_path;
    std::size_t m_position = 0;
    std::size_t m_blockStart = std::size_t{0} - kBlockUnits;  // the first block loaded starts at 0
    bool m_lastBlock = true;
    // Of the block at m_blockStart, the bits not gone past yet: breaks (their first unit), those of
    // them that are CR LF, the first units of tags, and the zeros that start a line.
    std::uint64_t m_ends = 0;
    std::uint64_t m_crLfEnds = 0;
    std::uint64_t m_tags = 0;
    std::uint64_t m_zeroLines = 0;
    PairCarry m_pairs;
    // The start of the line at m_position when it starts with 0 in a block before this one.
    std::size_t m_openZeroLine = kNone;
    std::array<BlockMarks, kBatchBlocks> m_marks{};
    std::size_t m_marked = 0;
    std::size_t m_taken = 0;
};

}  // namespace quintolane::detail
