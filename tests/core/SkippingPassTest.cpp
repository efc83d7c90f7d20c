// The skipping pass against the plain one, line by line: the marks of every way of marking against
// the plain reading of the units, the skipping cursor against LineCursor, and whole passes on texts
// made to catch a line gone over that should have been looked at.
#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/BlockMarks.h"
#include "core/CodeUnitText.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRun.h"
#include "core/OutputStream.h"
#include "core/RecordChoice.h"
#include "core/SegmentedPass.h"
#include "core/SkippingPass.h"
#include "core/TextWriter.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;
using detail::BlockMarks;
using detail::MarkingPath;

using swaptest::unitsOf;

// A text of pieces chosen at random (fixed seed) among lines and breaks that put tags, record
// starts, lines that only look like them and breaks of every kind at every place of the blocks,
// long lines that cross several blocks among them.
std::string piecedText(std::uint32_t seed, std::size_t pieces, bool lfCr) {
    static const std::vector<std::string> kLines = {"0 @I1@ INDI",
                                                    "1 NAME Jean /Dupont/",
                                                    "2 GIVN Jean",
                                                    "2 SURN Dupont",
                                                    "1 SEX M",
                                                    "2 DATE 1 JAN 1900",
                                                    "0 HEAD",
                                                    "00 @F1@ FAM",
                                                    "0",
                                                    "0x",
                                                    "0\tHEAD",
                                                    "000 TRLR",
                                                    " 0 HEAD",
                                                    "1 NOTE NA GI SU TR RO FO",
                                                    "2 TRAN Zhang /San/",
                                                    "3 GIVN Zhang",
                                                    "3 SURN San",
                                                    "1 ROMN x /y/",
                                                    "1 FONE a /b/",
                                                    "N",
                                                    "NA",
                                                    "",
                                                    "1 NAM",
                                                    "2 _SURNAME x",
                                                    "1 NAME Anne /Martin/",
                                                    "2 NPFX Dr",
                                                    "x y z",
                                                    "1 CONT " + std::string(150, 'x'),
                                                    "0 @N1@ NOTE " + std::string(130, 'y'),
                                                    "1 NOTE " + std::string(61, 'z') + "NAME",
                                                    "10 GIVN x"};
    static const std::vector<std::string> kUsualBreaks = {"\r\n", "\r\n", "\r\n", "\n", "\r", "\r\n\r\n", "\n\r"};
    static const std::vector<std::string> kLfCrBreaks = {"\n\r", "\n\r", "\r\n", "\n", "\r", "\n\r\n", "\r\n\r\n\r"};
    const std::vector<std::string>& breaks = lfCr ? kLfCrBreaks : kUsualBreaks;
    std::string text = lfCr ? "0 HEAD\n\r" : "";
    for (std::size_t i = 0; i < pieces; ++i) {
        seed = seed * 1103515245U + 12345U;
        text += kLines[(seed >> 8) % kLines.size()];
        seed = seed * 1103515245U + 12345U;
        text += breaks[(seed >> 8) % breaks.size()];
    }
    return text;
}

// ---------------------------------------------------------------------------------------------
// Marks

template <typename CharT>
void expectEveryPathMarksAsOneByOne(std::string_view bytes, LineBreaks breaks) {
    // A unit before the blocks and one after them, as markBlocks reads.
    const Text<CharT> units = unitsOf<CharT>(bytes);
    const std::size_t blocks = (units.size() - 2) / 64;
    std::vector<BlockMarks> expected(blocks);
    detail::markBlocks<CharT>(MarkingPath::OneByOne, units.data() + 1, blocks, breaks, expected.data());
    for (const MarkingPath path : detail::markingPaths()) {
        std::vector<BlockMarks> marks(blocks);
        detail::markBlocks<CharT>(path, units.data() + 1, blocks, breaks, marks.data());
        for (std::size_t b = 0; b < blocks; ++b) {
            SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)) + ", block " + std::to_string(b));
            EXPECT_EQ(marks[b].lineEnds, expected[b].lineEnds);
            EXPECT_EQ(marks[b].crLf, expected[b].crLf);
            EXPECT_EQ(marks[b].tags, expected[b].tags);
            EXPECT_EQ(marks[b].zeroLines, expected[b].zeroLines);
            EXPECT_EQ(marks[b].cr, expected[b].cr);
            EXPECT_EQ(marks[b].lf, expected[b].lf);
        }
    }
}

TEST(BlockMarks, OneByOneMarksWhatTheUnitsAre) {
    // Before the block: an LF, so that its first unit starts a line.
    std::string bytes = "\n0 A\r\n0NAME\nNA\rGI\n\r00 SURN";
    bytes.resize(1 + 64 + 1, 'x');
    std::vector<BlockMarks> marks(1);
    detail::markBlocks<char>(MarkingPath::OneByOne, bytes.data() + 1, 1, LineBreaks::LfCr, marks.data());
    const auto bitsAt = [](std::initializer_list<unsigned> places) {
        std::uint64_t bits = 0;
        for (const unsigned k : places) {
            bits |= std::uint64_t{1} << k;
        }
        return bits;
    };
    EXPECT_EQ(marks[0].lineEnds, bitsAt({3, 10, 13, 16, 17}));  // the LF of CR LF ends nothing
    EXPECT_EQ(marks[0].crLf, bitsAt({3}));
    EXPECT_EQ(marks[0].cr, bitsAt({3, 13, 17}));
    EXPECT_EQ(marks[0].lf, bitsAt({4, 10, 16}));
    EXPECT_EQ(marks[0].zeroLines, bitsAt({0, 5, 18}));  // not the 0 of "00" that follows a 0
    EXPECT_EQ(marks[0].tags, bitsAt({6, 11, 14, 21}));  // NA(ME), NA, GI, SU(RN)
}

// 40 blocks of 16-bit units, with a unit before them and one after.
template <typename CharT>
void expectMarksOf16(const CharT* units, LineBreaks breaks) {
    constexpr std::size_t kBlocks = 40;
    std::vector<BlockMarks> expected(kBlocks);
    detail::markBlocks<CharT>(MarkingPath::OneByOne, units + 1, kBlocks, breaks, expected.data());
    for (const MarkingPath path : detail::markingPaths()) {
        std::vector<BlockMarks> marks(kBlocks);
        detail::markBlocks<CharT>(path, units + 1, kBlocks, breaks, marks.data());
        for (std::size_t b = 0; b < kBlocks; ++b) {
            EXPECT_EQ(marks[b].lineEnds, expected[b].lineEnds) << b;
            EXPECT_EQ(marks[b].crLf, expected[b].crLf) << b;
            EXPECT_EQ(marks[b].tags, expected[b].tags) << b;
            EXPECT_EQ(marks[b].zeroLines, expected[b].zeroLines) << b;
            EXPECT_EQ(marks[b].cr, expected[b].cr) << b;
            EXPECT_EQ(marks[b].lf, expected[b].lf) << b;
        }
    }
}

TEST(BlockMarks, EveryPathMarksAsOneByOne) {
    for (const bool lfCr : {false, true}) {
        const LineBreaks breaks = lfCr ? LineBreaks::LfCr : LineBreaks::Usual;
        std::string bytes = piecedText(lfCr ? 5 : 3, 600, lfCr);
        // Bytes above 127 among them.
        std::string wide;
        for (std::size_t i = 0; i < bytes.size(); ++i) {
            wide += bytes[i];
            if (i % 7 == 0) {
                wide += "\xc3\x8e";
            }
        }
        for (const std::string& text : {bytes, wide}) {
            expectEveryPathMarksAsOneByOne<char>(text, breaks);
            expectEveryPathMarksAsOneByOne<char16_t>(text, breaks);
            expectEveryPathMarksAsOneByOne<SwappedUnit>(text, breaks);
        }
        // 16-bit units that are not the 8-bit ones they end or start like.
        std::u16string tricky;
        for (std::size_t i = 0; i < 64 * 40 + 2; ++i) {
            static constexpr char16_t kUnits[] = {u'N',  u'A', 0x014E, 0x4E00, 0x010D, 0x0D0A, 0x0A0D, u'\r',
                                                  u'\n', u'0', 0x3000, 0x0030, 0x8D0A, u'G',   u'I',   0xFF0A};
            tricky.push_back(kUnits[(i * 7 + i / 3) % std::size(kUnits)]);
        }
        std::vector<SwappedUnit> trickySwapped;
        for (const char16_t unit : tricky) {
            trickySwapped.emplace_back(unit);
        }
        expectMarksOf16(tricky.data(), breaks);
        expectMarksOf16(trickySwapped.data(), breaks);
    }
}

// ---------------------------------------------------------------------------------------------
// The cursor

struct CursorCase {
    const char* name;
    std::string text;
    LineBreaks breaks;
};

std::vector<CursorCase> cursorCases() {
    std::vector<CursorCase> cases = {
        {"pieced_usual", piecedText(1, 3000, false), LineBreaks::Usual},
        {"pieced_lf_cr", piecedText(2, 3000, true), LineBreaks::LfCr},
        {"lf_only", swaptest::joinLines({"0 HEAD", "1 NAME A /B/", "2 GIVN A", "1 SEX F", "0 TRLR"}, "\n"),
         LineBreaks::Usual},
        {"last_line_starts_a_record", "1 SEX M\r\n0 TRLR", LineBreaks::Usual},
        {"last_line_long_and_a_record", "1 SEX M\r\n0 TRLR " + std::string(200, 'x'), LineBreaks::Usual},
        {"one_unit", "0", LineBreaks::Usual},
        {"ends_with_cr", "0 HEAD\r", LineBreaks::Usual},
        {"only_breaks", "\r\n\n\r\r\n", LineBreaks::Usual},
    };
    // A record start, a tag and a CR LF pair at every place around a block's edges.
    for (std::size_t at = 55; at < 70; ++at) {
        cases.push_back(
            {"edge", std::string(at, 'x') + "\r\n0 @I1@ INDI\r\n2 GIVN x\r\n1 SEX M\r\n", LineBreaks::Usual});
        cases.push_back(
            {"edge", "1 " + std::string(at, 'x') + "\r\n" + std::string(at, 'y') + "NA\r\n0 x\r\n", LineBreaks::Usual});
        cases.push_back({"edge", std::string(at, 'x') + "\n\r0 HEAD\n\r1 NOTE\n\r\n\r", LineBreaks::LfCr});
    }
    return cases;
}

// The lines of a text by LineCursor, each with the position after it.
template <typename CharT>
std::vector<std::pair<TextView<CharT>, std::size_t>> plainLines(TextView<CharT> text, LineBreaks breaks) {
    std::vector<std::pair<TextView<CharT>, std::size_t>> lines;
    LineCursor<CharT> cursor(text, breaks);
    TextView<CharT> line;
    while (cursor.next(line)) {
        lines.emplace_back(line, cursor.position());
    }
    return lines;
}

template <typename CharT>
bool startsATag(TextView<CharT> line) {
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        for (const RuleTag& tag : kRuleTags) {
            if (unitValue(line[k]) == static_cast<unsigned char>(tag.letters[0]) &&
                unitValue(line[k + 1]) == static_cast<unsigned char>(tag.letters[1])) {
                return true;
            }
        }
    }
    return false;
}

// Walks the text with skips, by `path`, and checks every step against LineCursor's lines.
template <typename CharT>
void expectSkipsAgreeWithTheLines(const Text<CharT>& units, LineBreaks breaks, bool stopAtRecords, MarkingPath path) {
    const TextView<CharT> text(units);
    const auto lines = plainLines<CharT>(text, breaks);
    detail::SkippingLineCursor<CharT> cursor(text, breaks, stopAtRecords, path);
    typename detail::SkippingLineCursor<CharT>::Skipped skipped;
    std::size_t k = 0;  // the next of the plain lines
    for (int step = 0;; ++step) {
        // Every other time a line is taken without skipping, as a pass does while the rules hold
        // a structure.
        if (step % 3 != 2) {
            const bool lineFollows = cursor.skip(skipped);
            ASSERT_EQ(skipped.from, k == 0 ? 0 : lines[k - 1].second);
            std::size_t lastRecord = detail::SkippingLineCursor<CharT>::kNone;
            bool allCrLf = true;
            for (std::uint64_t n = 0; n < skipped.lines; ++n, ++k) {
                ASSERT_LT(k, lines.size());
                const auto [line, next] = lines[k];
                EXPECT_FALSE(startsATag(line)) << k;
                const std::size_t end = static_cast<std::size_t>(line.data() - text.data()) + line.size();
                allCrLf = allCrLf && next == end + 2 && text[end] == CharT('\r');
                if (NameSwapRules<CharT>::resetsNames(line)) {
                    lastRecord = static_cast<std::size_t>(line.data() - text.data());
                }
                if (stopAtRecords) {
                    EXPECT_FALSE(!line.empty() && line[0] == CharT('0')) << k;
                }
            }
            EXPECT_EQ(skipped.to, k == 0 ? 0 : lines[k - 1].second);
            EXPECT_EQ(skipped.allEndWithCrLf, allCrLf);
            EXPECT_EQ(skipped.lastRecordStart, lastRecord);
            if (!lineFollows) {
                EXPECT_EQ(k, lines.size());
                return;
            }
            ASSERT_LT(k, lines.size());
            EXPECT_TRUE(startsATag(lines[k].first) || (stopAtRecords && lines[k].first.starts_with(CharT('0')))) << k;
        }
        TextView<CharT> line;
        if (!cursor.next(line)) {
            EXPECT_EQ(k, lines.size());
            return;
        }
        ASSERT_LT(k, lines.size());
        EXPECT_EQ(line.data(), lines[k].first.data());
        EXPECT_EQ(line.size(), lines[k].first.size());
        EXPECT_EQ(cursor.position(), lines[k].second);
        ++k;
    }
}

class SkippingCursor : public ::testing::TestWithParam<CursorCase> {};

TEST_P(SkippingCursor, GoesOverTheLinesLineCursorGives) {
    const CursorCase& row = GetParam();
    for (const MarkingPath path : detail::markingPaths()) {
        for (const bool stopAtRecords : {false, true}) {
            SCOPED_TRACE("path " + std::to_string(static_cast<int>(path)) +
                         (stopAtRecords ? ", stops at records" : ""));
            expectSkipsAgreeWithTheLines<char>(Text<char>(row.text), row.breaks, stopAtRecords, path);
            expectSkipsAgreeWithTheLines<char16_t>(unitsOf<char16_t>(row.text), row.breaks, stopAtRecords, path);
            expectSkipsAgreeWithTheLines<SwappedUnit>(unitsOf<SwappedUnit>(row.text), row.breaks, stopAtRecords, path);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Lines, SkippingCursor, ::testing::ValuesIn(cursorCases()), [](const auto& rowInfo) {
    return std::string(rowInfo.param.name) + std::to_string(rowInfo.index);
});

// ---------------------------------------------------------------------------------------------
// Whole passes

// Records of a real file's shape: the structure of a NAME line open across stretches without
// tags, translated names, records started among lines gone over, call names, NAME lines that
// give no names.
std::string recordsText(std::size_t records, std::string_view lineBreak) {
    std::string text = "0 HEAD\r\n1 CHAR UTF-8\r\n";
    for (std::size_t r = 0; r < records; ++r) {
        const std::string n = std::to_string(r);
        std::vector<std::string> lines = {"0 @I" + n + "@ INDI", "1 NAME Jean" + n + " /Dupont" + n + "/"};
        if (r % 3 == 0) {
            lines.insert(lines.end(), {"2 SOUR @S1@", "3 PAGE 12", "2 GIVN Jean", "1 BIRT", "2 DATE 1900"});
        } else if (r % 3 == 1) {
            lines.insert(lines.end(), {"2 SURN x", "2 TRAN Zhang /San/", "3 GIVN z", "3 NOTE n", "3 SURN s",
                                       "2 _RUFNAME Jo", "2 GIVN y", "1 SEX F"});
        } else {
            lines.insert(lines.end(), {"1 NAME /Durand/", "2 SURN Durand", "0 @F" + n + "@ FAM", "1 HUSB @I1@",
                                       "1 NOTE GIVN SURN", "2 CONT more", "0 NOTE x", "2 GIVN orphan"});
        }
        for (const std::string& line : lines) {
            text += line;
            text += (r % 17 == 5 && line.size() % 2 == 0) ? std::string("\n") : std::string(lineBreak);
        }
    }
    return text + "0 TRLR";
}

struct PassCase {
    const char* name;
    std::string bytes;
};

std::vector<PassCase> passCases() {
    std::vector<PassCase> cases = {
        {"records_crlf", recordsText(600, "\r\n")},
        {"records_lf", recordsText(600, "\n")},
        {"records_cr", recordsText(300, "\r")},
        {"records_lf_cr", "0 HEAD\n\r" + recordsText(300, "\n\r")},
        {"records_utf16_le", swaptest::utf16Bytes(recordsText(300, "\r\n"), false, true)},
        {"records_utf16_be", swaptest::utf16Bytes(recordsText(300, "\r\n"), true, true)},
        {"pieced_usual", piecedText(7, 5000, false)},
        {"pieced_lf_cr", piecedText(8, 5000, true)},
        {"pieced_utf16_be", swaptest::utf16Bytes(piecedText(9, 3000, false), true, false)},
        {"names_kept_across_long_stretches",
         swaptest::joinLines({"1 NAME Jean /Dupont/", "1 NOTE " + std::string(5000, 'x'), "2 GIVN a",
                              std::string(3000, 'y'), "2 SURN b", "0 x", "2 GIVN c", "0 @I1@ INDI", "2 SURN d"},
                             "\r\n")},
    };
    return cases;
}

RuleReport reportOf(std::string_view bytes, const PassOptions& options, std::string& result) {
    RuleReport report;
    result = swapNamesInBytes(bytes, &report, options);
    return report;
}

void expectSameReport(const RuleReport& report, const RuleReport& expected) {
    EXPECT_EQ(report.nameLinesUsed, expected.nameLinesUsed);
    EXPECT_EQ(report.givnRewritten, expected.givnRewritten);
    EXPECT_EQ(report.surnRewritten, expected.surnRewritten);
    EXPECT_EQ(report.translatedNamesUsed, expected.translatedNamesUsed);
    EXPECT_EQ(report.translatedNamesUnused, expected.translatedNamesUnused);
    EXPECT_EQ(report.unusedNameLineCount, expected.unusedNameLineCount);
    ASSERT_EQ(report.unusedNameLines.size(), expected.unusedNameLines.size());
    for (std::size_t i = 0; i < report.unusedNameLines.size(); ++i) {
        EXPECT_EQ(report.unusedNameLines[i].lineNumber, expected.unusedNameLines[i].lineNumber) << i;
        EXPECT_EQ(report.unusedNameLines[i].reason, expected.unusedNameLines[i].reason) << i;
        EXPECT_EQ(report.unusedNameLines[i].inPersonRecord, expected.unusedNameLines[i].inPersonRecord) << i;
    }
    ASSERT_EQ(report.rewrittenLines.size(), expected.rewrittenLines.size());
    for (std::size_t i = 0; i < report.rewrittenLines.size(); ++i) {
        EXPECT_EQ(report.rewrittenLines[i].lineNumber, expected.rewrittenLines[i].lineNumber) << i;
        EXPECT_EQ(report.rewrittenLines[i].after, expected.rewrittenLines[i].after) << i;
    }
}

class SkippingPass : public ::testing::TestWithParam<PassCase> {};

TEST_P(SkippingPass, GivesWhatThePlainPassGives) {
    const std::string& bytes = GetParam().bytes;
    std::string expected;
    const RuleReport expectedReport = reportOf(
        bytes,
        PassOptions{.threads = 1, .partUnits = 1U << 20, .listLines = true, .listChanges = true, .skipLines = false},
        expected);
    for (const PassOptions& options :
         {PassOptions{.threads = 1, .partUnits = 1U << 20, .listLines = true, .listChanges = true, .skipLines = true},
          PassOptions{.threads = 3, .partUnits = 1, .listLines = true, .listChanges = true, .skipLines = true},
          PassOptions{.threads = 2, .partUnits = 37, .listLines = true, .listChanges = true, .skipLines = true},
          PassOptions{.threads = 4, .partUnits = 700, .listLines = true, .listChanges = true, .skipLines = true}}) {
        SCOPED_TRACE("threads " + std::to_string(options.threads) + ", parts of " + std::to_string(options.partUnits));
        std::string result;
        const RuleReport report = reportOf(bytes, options, result);
        EXPECT_EQ(result, expected);
        expectSameReport(report, expectedReport);
    }
}

INSTANTIATE_TEST_SUITE_P(Run, SkippingPass, ::testing::ValuesIn(passCases()),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// What an observer is told, in order.
class RecordingObserver final : public RunObserver {
public:
    explicit RecordingObserver(std::uint64_t stopAt = UINT64_MAX) : m_stopAt(stopAt) {}
    void progress(std::uint64_t lineIndex) override { told.push_back(lineIndex); }
    [[nodiscard]] bool stopRequested(std::uint64_t lineIndex) override {
        told.push_back(~lineIndex);
        return lineIndex >= m_stopAt;
    }
    std::vector<std::uint64_t> told;

private:
    std::uint64_t m_stopAt;
};

struct PassRun {
    detail::PassOutcome outcome;
    std::string output;
    std::vector<std::uint64_t> told;
};

PassRun runPass(bool skipLines, std::string_view text, std::uint64_t stopAt, bool stopBeforeCut,
                ChosenRecords* chosen = nullptr) {
    PassRun run;
    OutputStream stream(run.output);
    TextWriter<char> writer(stream);
    RecordingObserver observer(stopAt);
    NameSwapRules<char> rules;
    run.outcome = detail::passOver<char>(skipLines, text, LineBreaks::Usual, rules, writer, observer, nullptr, {},
                                         chosen, stopBeforeCut);
    stream.flush();
    run.told = observer.told;
    return run;
}

TEST(SkippingPass, TellsTheObserverWhatThePlainPassTells) {
    // Long enough for several checkpoints of each kind, and for a stop asked at the third event
    // checkpoint to be reached.
    const std::string text = recordsText(12000, "\r\n");
    ASSERT_GT(runPass(false, text, UINT64_MAX, false).outcome.lines, 3 * RunObserver::kEventInterval);
    for (const std::uint64_t stopAt : {UINT64_MAX, std::uint64_t{0}, 2 * RunObserver::kEventInterval}) {
        const PassRun plain = runPass(false, text, stopAt, false);
        const PassRun skipping = runPass(true, text, stopAt, false);
        EXPECT_EQ(skipping.told, plain.told) << stopAt;
        EXPECT_EQ(plain.outcome.stopped, stopAt != UINT64_MAX) << stopAt;
        EXPECT_EQ(skipping.outcome.stopped, plain.outcome.stopped) << stopAt;
        if (!plain.outcome.stopped) {
            EXPECT_EQ(skipping.output, plain.output);
            EXPECT_EQ(skipping.outcome.lines, plain.outcome.lines);
            EXPECT_EQ(skipping.outcome.lastStampMoment.has_value(), plain.outcome.lastStampMoment.has_value());
        }
    }
}

TEST(SkippingPass, StopsBeforeTheFirstCutWhereThePlainPassStops) {
    for (const std::string& text :
         {recordsText(50, "\r\n").substr(8), std::string("1 NOTE x\r\n2 CONT y\r\n0x\r\n0\r\n00 @I1@ INDI\r\n1 SEX M"),
          std::string("1 NAME Jean /Dupont/\r\n2 GIVN x\n1 NOTE ") + std::string(300, 'n') + "\r\n0 TRLR\r\n",
          std::string("1 SEX M\r\n2 DATE 1900\r\n")}) {
        const PassRun plain = runPass(false, text, UINT64_MAX, true);
        const PassRun skipping = runPass(true, text, UINT64_MAX, true);
        EXPECT_EQ(skipping.outcome.unitsDone, plain.outcome.unitsDone);
        EXPECT_EQ(skipping.outcome.lines, plain.outcome.lines);
        EXPECT_EQ(skipping.output, plain.output);
    }
}

// A record that holds no tag of the rules is gone over like any other line, yet the run's choice
// must hear of it, as it does in the plain pass: its identifier is one the file has.
TEST(SkippingPass, TellsTheChoiceOfEveryRecord) {
    const std::string text = swaptest::joinLines(
        {"0 HEAD", "1 CHAR UTF-8", "0 @F1@ FAM", "1 HUSB @I1@", "1 MARR", "2 DATE 1900", "0 @I1@ INDI",
         "1 NAME Jean /Dupont/", "2 GIVN Jean", "1 SEX M", "0 @S1@ SOUR", "1 PAGE 12", "00 @S2@ SOUR", "0 TRLR"},
        "\r\n");
    const auto choice =
        std::make_shared<RecordChoice>(RecordChoice::Kind::Only, std::vector<std::string>{"F1", "S1", "S2", "X9"});
    ChosenRecords plainChoice(choice);
    ChosenRecords skippingChoice(choice);
    const PassRun plain = runPass(false, text, UINT64_MAX, false, &plainChoice);
    const PassRun skipping = runPass(true, text, UINT64_MAX, false, &skippingChoice);
    EXPECT_EQ(skipping.output, plain.output);
    EXPECT_EQ(plainChoice.identifiersNotFound(), std::vector<std::string>{"X9"});
    EXPECT_EQ(skippingChoice.identifiersNotFound(), plainChoice.identifiersNotFound());
}

}  // namespace
