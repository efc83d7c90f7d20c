// The copy of whole lines with their breaks made CR LF against the lines LineCursor gives, each
// written with CR LF after it: breaks of every kind at every place of a block, copies that end
// before the end of the text or right at it, and 16-bit units of both byte orders.
#include <gtest/gtest.h>

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/CrLfCopy.h"
#include "core/LineSplitter.h"
#include "core/SwappedUnit.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;

using swaptest::unitsOf;

// Lines [from, to) as LineCursor cuts them, each followed by CR LF.
template <typename CharT>
Text<CharT> lineByLine(const Text<CharT>& text, std::size_t from, std::size_t to, std::uint64_t& lines) {
    Text<CharT> expected;
    LineCursor<CharT> cursor(TextView<CharT>(text).substr(from, to - from), LineBreaks::Usual);
    TextView<CharT> line;
    lines = 0;
    while (cursor.next(line)) {
        expected.append(line);
        expected.push_back(CharT('\r'));
        expected.push_back(CharT('\n'));
        ++lines;
    }
    return expected;
}

template <typename CharT>
void expectSameAsLineByLine(std::string_view bytes, std::size_t from, std::size_t to) {
    const Text<CharT> text = unitsOf<CharT>(bytes);
    std::uint64_t lines = 0;
    const Text<CharT> expected = lineByLine(text, from, to, lines);
    // Filled with a unit no text here holds, to see that nothing past what is copied counts.
    Text<CharT> out(detail::crLfCopyRoom<CharT>(to - from, lines), CharT(u'#'));
    const std::size_t written = detail::copyWithCrLfBreaks<CharT>(text.data(), from, to, text.size(), out.data());
    ASSERT_LE(written, out.size());
    EXPECT_TRUE(Text<CharT>(out.data(), written) == expected) << "from " << from << " to " << to;
}

struct CopyCase {
    const char* name;
    std::string bytes;
};

// Lines of every length up to past two blocks, each with a break of another kind.
std::string everyLengthAndBreak() {
    const char* breaks[] = {"\n", "\r\n", "\r", "\n\n", "\r\r\n", "\n\r"};
    std::string text;
    for (std::size_t length = 0; length < 40; ++length) {
        text += std::string(length, static_cast<char>('a' + length % 26));
        text += breaks[length % 6];
    }
    return text;
}

std::vector<CopyCase> copyCases() {
    return {
        {"lf", "0 HEAD\n1 NOTE x\n2 CONT yy\n0 TRLR\n"},
        {"crlf", "0 HEAD\r\n1 NOTE x\r\n0 TRLR\r\n"},
        {"cr", "0 HEAD\r1 NOTE x\r0 TRLR\r"},
        {"last_line_without_break", "0 HEAD\n1 NOTE a long enough line to fill a block\n0 TRLR"},
        {"only_breaks", "\n\n\r\n\r\r\n\n"},
        {"one_long_line", std::string(100, 'z') + "\n"},
        {"every_length_and_break", everyLengthAndBreak()},
    };
}

class CrLfCopy : public ::testing::TestWithParam<CopyCase> {};

TEST_P(CrLfCopy, GivesTheLinesWithCrLfAfterEach) {
    const std::string& bytes = GetParam().bytes;
    // From every line start to every line start after it and to the end: the copy stops before the
    // text that follows, which it may read.
    std::vector<std::size_t> starts = {0};
    LineCursor<char> cursor(bytes, LineBreaks::Usual);
    std::string_view line;
    while (cursor.next(line)) {
        starts.push_back(cursor.position());
    }
    for (const std::size_t from : starts) {
        for (const std::size_t to : starts) {
            if (to < from) {
                continue;
            }
            expectSameAsLineByLine<char>(bytes, from, to);
            expectSameAsLineByLine<char16_t>(bytes, from, to);
            expectSameAsLineByLine<SwappedUnit>(bytes, from, to);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, CrLfCopy, ::testing::ValuesIn(copyCases()),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
