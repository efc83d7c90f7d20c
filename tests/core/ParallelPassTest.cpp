#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/NameSwapRun.h"
#include "tests/core/FileTestSupport.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;

// A text that mixes every kind of line the rules care about, with several line-break styles, so
// that parts are cut next to records of every sort, with translated names and NAME lines of every
// depth open across them.
std::string mixedText(std::size_t records) {
    const std::vector<std::string> kinds = {"1 NAME Jean Pierre /Dupont/",
                                            "2 GIVN Jean Pierre",
                                            "2 SURN Dupont",
                                            "1 SEX M",
                                            "2 DATE 1 JAN 1900",
                                            "1 NAME /Durand/",
                                            "2 SURN Durand",
                                            "1 NAME Anne / de la Tour /",
                                            "2 SURN x",
                                            "2 GIVN y",
                                            " 1 NAME Luc /Petit/",
                                            "2 GIVN Luc",
                                            "1\tNAME Marc /Grand/",
                                            "2 SURN z",
                                            "1 NAME Jo/",
                                            "2 GIVN Jo",
                                            "1 NAME Jean /NAME/",
                                            "2 GIVN Jean-Luc",
                                            "2 _SURNX a",
                                            "1 NOTE GIVN SURN NAME",
                                            "1  NAME Eve /Dor/",
                                            "2 GIVN Eve",
                                            "0 @I1@ INDI",
                                            "TRLR",
                                            "",
                                            "1 _USERNAME abc",
                                            "0 @F1@ FAM",
                                            "0 NAME Ann /Bee/",
                                            "00 @I2@ INDI",
                                            "2 _RUFNAME Peter",
                                            "3 _AKANAME Jo/",
                                            "2 TRAN Zhang /San/",
                                            "3 GIVN Zhang",
                                            "3 SURN San",
                                            "2 ROMN Jo/",
                                            "4 FONE x /y/",
                                            "10 NAME Jo /Ko/",
                                            "x _AKANAME y",
                                            "1 NAME /Kovacs/ Adam",
                                            "1 TRAN note"};
    const std::vector<std::string> breaks = {"\r\n", "\n", "\r", "\r\n", "\n\r"};
    std::string text = "0 HEAD\r\n";
    std::uint32_t seed = 7;
    for (std::size_t i = 0; i < records; ++i) {
        seed = seed * 1103515245U + 12345U;
        text += kinds[(seed >> 8) % kinds.size()];
        text += breaks[(seed >> 20) % breaks.size()];
    }
    return text + "0 TRLR";
}

// Names remembered across many parts: the parts between two NAME lines start without a line at
// which the text may be cut, and their GIVN and SURN lines depend on the names carried in.
std::string namesCarriedFar() {
    std::string text;
    for (const char* name : {"1 NAME Jean /Dupont/\n", "1 NAME Anne /de la Tour/\r\n", "1 NAME /Durand/\n"}) {
        text += name;
        for (int i = 0; i < 1500; ++i) {
            text += i % 3 == 0 ? "2 SURN x\n" : i % 3 == 1 ? "2 GIVN y\r\n" : "2 DATE 1900\r";
        }
    }
    return text;
}

// No NAME line at all: every part starts from empty names, and stays so.
std::string withoutNameLines() {
    std::string text;
    for (int i = 0; i < 6000; ++i) {
        text += i % 4 == 0 ? "2 GIVN Jean\r\n" : i % 4 == 1 ? "2 SURN Dupont\n" : "1 NOTE x\r\n";
    }
    return text;
}

// Lines far longer than a part, unchanged and rewritten: a long note, a long line without a
// blank, a NAME line with a long given name whose SURN line comes out long too.
std::string longLinesAmongShortOnes() {
    const std::string longName(70000, 'a');
    std::string text = "0 HEAD\r\n1 NOTE " + std::string(200000, 'n') + "\r\n" + std::string(100000, 'x') + "\n";
    text += "1 NAME " + longName + " /Dupont/\r\n2 GIVN j\r\n2 SURN d\n2 SURN e\r\n";
    for (int i = 0; i < 2000; ++i) {
        text += "2 DATE 1900\r\n";
    }
    return text + "2 SURN f\r\n0 TRLR";
}

// Long given names given to many SURN lines of their records: parts whose output is many times
// their own size, which are left to the writing thread.
std::string longNamesInManySurnLines() {
    std::string text = "0 HEAD\r\n";
    for (int record = 0; record < 40; ++record) {
        text += "0 @I" + std::to_string(record) + "@ INDI\r\n1 NAME " + std::string(3000, 'a') + " /Dupont/\r\n";
        for (int i = 0; i < 60; ++i) {
            text += i % 20 == 0 ? "2 GIVN y\n" : "2 SURN x\r\n";
        }
    }
    return text + "0 TRLR";
}

// A text that ends its lines with LF CR, with lone breaks, CR LF pairs and runs of alternating CR
// and LF of every length among them, so that parts are cut near pairs of both kinds.
std::string lfCrText(std::size_t records) {
    const std::vector<std::string> kinds = {"1 NAME Jean Pierre /Dupont/",
                                            "2 GIVN Jean",
                                            "2 SURN Dupont",
                                            "1 SEX M",
                                            "0 @I1@ INDI",
                                            "1 NAME Anne /Martin/",
                                            "3 SURN x",
                                            "",
                                            "2 TRAN A /B/",
                                            "3 GIVN y"};
    const std::vector<std::string> breaks = {"\n\r", "\n\r", "\r\n", "\n", "\r", "\n\r\n", "\r\n\r\n\r", "\n\n\r"};
    std::string text = "0 HEAD\n\r";
    std::uint32_t seed = 11;
    for (std::size_t i = 0; i < records; ++i) {
        seed = seed * 1103515245U + 12345U;
        text += kinds[(seed >> 8) % kinds.size()];
        text += breaks[(seed >> 20) % breaks.size()];
    }
    return text + "0 TRLR\n\r";
}

struct PartsCase {
    const char* name;
    unsigned threads;
    std::size_t partUnits;
};

class PartedPass : public ::testing::TestWithParam<PartsCase> {};

TEST_P(PartedPass, GivesExactlyWhatOnePassGives) {
    // The plain pass, line by line, against the skipping pass in parts.
    const PassOptions oneThread{
        .threads = 1, .partUnits = 1U << 20, .listLines = true, .listChanges = true, .skipLines = false};
    const PassOptions parted{GetParam().threads, GetParam().partUnits, true, true};
    for (const std::string& text :
         {mixedText(8000), swaptest::utf16Bytes(mixedText(3000), false, true),
          swaptest::utf16Bytes(mixedText(3000), true, false), namesCarriedFar(), withoutNameLines(),
          longLinesAmongShortOnes(), swaptest::utf16Bytes(longLinesAmongShortOnes(), true, true),
          longNamesInManySurnLines(), swaptest::utf16Bytes(longNamesInManySurnLines(), false, false), lfCrText(6000),
          swaptest::utf16Bytes(lfCrText(2000), true, true)}) {
        RuleReport expectedReport;
        RuleReport report;
        const std::string expected = swapNamesInBytes(text, &expectedReport, oneThread);
        EXPECT_EQ(swapNamesInBytes(text, &report, parted), expected);
        EXPECT_EQ(report.nameLinesUsed, expectedReport.nameLinesUsed);
        EXPECT_EQ(report.givnRewritten, expectedReport.givnRewritten);
        EXPECT_EQ(report.surnRewritten, expectedReport.surnRewritten);
        EXPECT_EQ(report.translatedNamesUsed, expectedReport.translatedNamesUsed);
        EXPECT_EQ(report.translatedNamesUnused, expectedReport.translatedNamesUnused);
        EXPECT_EQ(report.unusedNameLineCount, expectedReport.unusedNameLineCount);
        EXPECT_EQ(expectedReport.unusedNameLines.size(), expectedReport.unusedNameLineCount);
        ASSERT_EQ(report.unusedNameLines.size(), expectedReport.unusedNameLines.size());
        for (std::size_t i = 0; i < report.unusedNameLines.size(); ++i) {
            EXPECT_EQ(report.unusedNameLines[i].lineNumber, expectedReport.unusedNameLines[i].lineNumber) << i;
            EXPECT_EQ(report.unusedNameLines[i].reason, expectedReport.unusedNameLines[i].reason) << i;
            EXPECT_EQ(report.unusedNameLines[i].text, expectedReport.unusedNameLines[i].text) << i;
            EXPECT_EQ(report.unusedNameLines[i].inPersonRecord, expectedReport.unusedNameLines[i].inPersonRecord) << i;
        }
        ASSERT_EQ(report.rewrittenLines.size(), expectedReport.rewrittenLines.size());
        for (std::size_t i = 0; i < report.rewrittenLines.size(); ++i) {
            EXPECT_EQ(report.rewrittenLines[i].lineNumber, expectedReport.rewrittenLines[i].lineNumber) << i;
            EXPECT_EQ(report.rewrittenLines[i].after, expectedReport.rewrittenLines[i].after) << i;
        }
    }
}

// With a choice of records, and the review's entries, which both follow the record of each line:
// parts begin in the middle of records, and records of every kind are left alone or changed.
TEST_P(PartedPass, GivesWithAChoiceExactlyWhatOnePassGives) {
    for (const auto& choice :
         {std::make_shared<RecordChoice>(RecordChoice::Kind::Skip, std::vector<std::string>{"@I1@"}),
          std::make_shared<RecordChoice>(RecordChoice::Kind::Only, std::vector<std::string>{"I2", "F1", "I9"})}) {
        // The plain pass in one thread, the skipping pass in parts.
        PassOptions oneThread{1, 1U << 20, true, true};
        oneThread.skipLines = false;
        PassOptions parted{GetParam().threads, GetParam().partUnits, true, true};
        oneThread.choice = parted.choice = choice;
        oneThread.review = parted.review = true;
        for (const std::string& text : {mixedText(8000), swaptest::utf16Bytes(mixedText(3000), true, false),
                                        longNamesInManySurnLines(), lfCrText(6000)}) {
            RuleReport expectedReport;
            RuleReport report;
            const std::string expected = swapNamesInBytes(text, &expectedReport, oneThread);
            EXPECT_EQ(swapNamesInBytes(text, &report, parted), expected);
            EXPECT_NE(expectedReport.leftByChoice, 0U);
            EXPECT_EQ(report.leftByChoice, expectedReport.leftByChoice);
            EXPECT_EQ(report.givnRewritten, expectedReport.givnRewritten);
            EXPECT_EQ(report.surnRewritten, expectedReport.surnRewritten);
            EXPECT_EQ(report.rewrittenLines.size(), expectedReport.rewrittenLines.size());
            ASSERT_EQ(report.reviewEntries.size(), expectedReport.reviewEntries.size());
            for (std::size_t i = 0; i < report.reviewEntries.size(); ++i) {
                EXPECT_EQ(report.reviewEntries[i], expectedReport.reviewEntries[i]) << i;
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Run, PartedPass,
                         ::testing::Values(PartsCase{"one_line_parts", 3, 1},
                                           PartsCase{"tiny_parts_two_threads", 2, 50},
                                           PartsCase{"small_parts_many_threads", 8, 1000},
                                           PartsCase{"parts_larger_than_the_gaps", 3, 30000}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// Whether a run cuts its text into parts and shares them among threads, as the program's route does
// it: from a file to a file.
struct ShapeCase {
    const char* name;
    std::string text;
    unsigned threads;
    std::size_t partUnits;
    bool shared;
};

class PassSharing : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(PassSharing, CutsTheTextAmongThreadsOnlyWhenItHoldsSeveralParts) {
    const ShapeCase& row = GetParam();
    filetest::TemporaryFolder folder;
    filetest::writeFile(folder.path() / "source.ged", row.text);
    RunObserver quiet;
    const RunResult result = runNameSwap(folder.path() / "source.ged", OutputChoice::file(folder.path() / "out.ged"),
                                         quiet, PassOptions{row.threads, row.partUnits});

    EXPECT_EQ(filetest::readFile(folder.path() / "out.ged"), swapNamesInBytes(row.text, nullptr, PassOptions{1}));
    if (row.shared) {
        EXPECT_GT(result.shape.parts, 1U);
        EXPECT_EQ(result.shape.threads, row.threads);
    } else {
        EXPECT_EQ(result.shape.parts, 1U);
        EXPECT_EQ(result.shape.threads, 1U);
    }
}

INSTANTIATE_TEST_SUITE_P(Run, PassSharing,
                         ::testing::Values(ShapeCase{"many_parts_among_four_threads", mixedText(8000), 4, 1000, true},
                                           ShapeCase{"utf16_among_three_threads",
                                                     swaptest::utf16Bytes(mixedText(3000), false, true), 3, 1000, true},
                                           ShapeCase{"shorter_than_two_parts", mixedText(200), 4, 1U << 20, false},
                                           ShapeCase{"one_thread_asked_for", mixedText(8000), 1, 1000, false}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// Parts of every size from one unit on, so that a cut is planned at every place around the pairs
// and runs of a text that ends its lines with LF CR, in 8-bit and 16-bit text.
TEST(PartedPass, NeverCutsALfCrTextBetweenTheUnitsOfABreak) {
    const std::string text =
        "0 HEAD\n\r1 NAME Jean /Dupont/\n\r2 GIVN x\r\n\r\n2 SURN y\n\r\n\r\n\r0 @I1@ INDI\r\n"
        "1 NAME Anne /Martin/\n\r\n2 GIVN z\n\n\r\r2 SURN w\n\r0 TRLR\n\r";
    for (const std::string& bytes : {text, swaptest::utf16Bytes(text, false, true)}) {
        const std::string expected = swapNamesInBytes(bytes, nullptr, PassOptions{1, 1U << 20});
        for (std::size_t partUnits = 1; partUnits < text.size(); ++partUnits) {
            EXPECT_EQ(swapNamesInBytes(bytes, nullptr, PassOptions{3, partUnits}), expected) << partUnits;
        }
    }
}

}  // namespace
