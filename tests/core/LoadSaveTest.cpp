#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "core/LineSplitter.h"
#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/TextEnd.h"
#include "core/TextSurvey.h"
#include "tests/core/FileTestSupport.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;
using namespace std::string_literals;
using swaptest::utf16Bytes;

struct BytesCase {
    const char* name;
    std::string source;
    std::string expected;
};

class LineBreaks : public ::testing::TestWithParam<BytesCase> {};

TEST_P(LineBreaks, BecomeCrLfAfterEveryLine) {
    EXPECT_EQ(swapNamesInBytes(GetParam().source), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Loading, LineBreaks,
    ::testing::Values(BytesCase{"lf_only", "a\nb\n", "a\r\nb\r\n"}, BytesCase{"cr_only", "a\rb\r", "a\r\nb\r\n"},
                      BytesCase{"cr_lf", "a\r\nb\r\n", "a\r\nb\r\n"},
                      BytesCase{"lf_cr_after_another_first_break_is_two_breaks", "a\r\nb\n\rc", "a\r\nb\r\n\r\nc\r\n"},
                      BytesCase{"lf_cr_as_the_first_break_ends_every_line", "a\n\rb\n\r", "a\r\nb\r\n"},
                      BytesCase{"lf_cr_file_keeps_its_lone_and_cr_lf_breaks", "a\n\rb\nc\rd\r\ne\n\r\n\rf",
                                "a\r\nb\r\nc\r\nd\r\ne\r\n\r\nf\r\n"},
                      BytesCase{"lf_cr_file_pairs_an_alternating_run_from_its_start", "a\n\rb\r\n\rc\n\n\rd",
                                "a\r\nb\r\n\r\nc\r\n\r\nd\r\n"},
                      BytesCase{"lf_then_nul_is_no_lf_cr_file", "a\n"s + '\0', "a\r\n"},
                      BytesCase{"utf16_lf_cr_file", utf16Bytes("0 HEAD\n\r1 X\n\r\n\r2 Y\r\n", false, true),
                                utf16Bytes("0 HEAD\r\n1 X\r\n\r\n2 Y\r\n", false, true)},
                      BytesCase{"utf16_be_lf_cr_file", utf16Bytes("0 HEAD\n\r1 X\n", true, false),
                                utf16Bytes("0 HEAD\r\n1 X\r\n", true, false)},
                      BytesCase{"no_final_break", "a\nb", "a\r\nb\r\n"},
                      BytesCase{"empty_lines_inside_stay", "a\n\n\nb\n", "a\r\n\r\n\r\nb\r\n"},
                      BytesCase{"a_lone_break_is_one_empty_line", "\n", "\r\n"},
                      BytesCase{"nul_bytes_that_pad_the_end_end_the_text", "a\nb\0\0\0"s, "a\r\nb\r\n"},
                      BytesCase{"bytes_kept_as_they_are",
                                "\xEF\xBB\xBF"
                                "0 HEAD\n1 NOTE \xE9\xFF\x01\n",
                                "\xEF\xBB\xBF"
                                "0 HEAD\r\n1 NOTE \xE9\xFF\x01\r\n"},
                      BytesCase{"long_line_crosses_the_scan_blocks", std::string(70, 'x') + "\r" + std::string(33, 'y'),
                                std::string(70, 'x') + "\r\n" + std::string(33, 'y') + "\r\n"},
                      BytesCase{"utf16_le_with_mark", utf16Bytes("0 HEAD\r\n1 X\n", false, true),
                                utf16Bytes("0 HEAD\r\n1 X\r\n", false, true)},
                      BytesCase{"utf16_be_without_mark", utf16Bytes("0 HEAD\r1 X", true, false),
                                utf16Bytes("0 HEAD\r\n1 X\r\n", true, false)},
                      BytesCase{"utf16_nul_units_that_pad_the_end_end_the_text",
                                utf16Bytes("0 HEAD\n1 X\n"s + '\0' + '\0', false, false) + '\0',
                                utf16Bytes("0 HEAD\r\n1 X\r\n", false, false)},
                      BytesCase{"utf16_high_units_kept", "0\0 \0\x3A\x04\n\0"s, "0\0 \0\x3A\x04\r\0\n\0"s},
                      BytesCase{"eight_bit_file_that_starts_with_zero_digit", "0 HEAD\n", "0 HEAD\r\n"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(Loading, TextWithoutLinesIsRefusedWithAClearMessage) {
    for (const std::string& source : {""s, "\0abc\n"s, utf16Bytes("", false, true)}) {
        try {
            (void)swapNamesInBytes(source);
            ADD_FAILURE() << "accepted " << source.size() << " bytes";
        } catch (const QuintolaneError& error) {
            EXPECT_NE(std::string(error.what()).find("« (mémoire) » ne contient aucune ligne"), std::string::npos)
                << error.what();
        }
    }
}

// A NUL that anything but NUL bytes follows, up to the end of the file: the lines after it would be
// lost, so the file is refused, with where the NUL is, whether the file is held in memory or
// mapped, and nothing is written.
struct NulCase {
    const char* name;
    std::string bytes;
    const char* where;
};

class NulBeforeTheEnd : public ::testing::TestWithParam<NulCase> {};

TEST_P(NulBeforeTheEnd, IsRefusedWithItsOffsetAndLine) {
    try {
        (void)swapNamesInBytes(GetParam().bytes);
        ADD_FAILURE() << "accepted in memory";
    } catch (const QuintolaneError& error) {
        EXPECT_EQ(std::string(error.what()), "Le fichier « (mémoire) » contient un caractère NUL " +
                                                 std::string(GetParam().where) +
                                                 " : ce n'est pas un fichier texte complet ; rien n'a été écrit.");
    }
    filetest::TemporaryFolder folder;
    // Not "nul.ged", which Windows takes for its null device.
    filetest::writeFile(folder.path() / "octet-nul.ged", GetParam().bytes);
    RunObserver observer;
    try {
        (void)runNameSwap(folder.path() / "octet-nul.ged", OutputChoice::stampedIn(folder.path()), observer);
        ADD_FAILURE() << "accepted from a file";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what())
                      .find("octet-nul.ged » contient un caractère NUL " + std::string(GetParam().where)),
                  std::string::npos)
            << error.what();
    }
    EXPECT_EQ(filetest::entries(folder.path()), std::vector<std::string>{"octet-nul.ged"});
}

// A text of `size` bytes of short lines, each "1 NOTE x" and LF.
std::string notes(std::size_t size) {
    std::string text;
    while (text.size() + 9 <= size) {
        text += "1 NOTE x\n";
    }
    return text + std::string(size - text.size(), 'y');
}

INSTANTIATE_TEST_SUITE_P(
    Loading, NulBeforeTheEnd,
    ::testing::Values(
        NulCase{"inside_a_line", "0 HEAD\n1 NOTE a\0b\n0 TRLR\n"s, "à l'octet 15 (ligne 2)"},
        NulCase{"at_the_start_of_a_line", "0 HEAD\n\0\0x"s, "à l'octet 7 (ligne 2)"},
        NulCase{"zeros_then_one_last_byte", "0 HEAD\n\0\0\0\0\x01"s, "à l'octet 7 (ligne 2)"},
        NulCase{"in_a_lf_cr_file", "0 HEAD\n\r1 X\n\r\0y"s, "à l'octet 13 (ligne 3)"},
        NulCase{"utf16_unit", utf16Bytes("0 HEAD\n"s + '\0' + "0 TRLR\n", false, true), "à l'octet 16 (ligne 2)"},
        NulCase{"utf16_unit_then_an_odd_byte", utf16Bytes("0 HEAD\n"s + '\0', true, false) + "x",
                "à l'octet 14 (ligne 2)"},
        NulCase{"past_the_first_megabyte", notes(2500000) + '\0' + "0 TRLR\n", "à l'octet 2 500 000 (ligne 277 778)"},
        NulCase{"zeros_across_megabytes_then_text", "0 HEAD\n"s + std::string(10000000, '\0') + "x",
                "à l'octet 7 (ligne 2)"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// What reading a pipe watches for, whatever the sizes of its reads: settled by the byte that
// decides it (`settledAfter` bytes read, 0 for a file that must be read to its end), never before.
struct WatchCase {
    const char* name;
    std::string bytes;
    std::size_t settledAfter;
};

class ReadsOfAPipe : public ::testing::TestWithParam<WatchCase> {};

TEST_P(ReadsOfAPipe, StopAsSoonAsTheRestCannotMatter) {
    const std::string& bytes = GetParam().bytes;
    const std::size_t decided = GetParam().settledAfter;
    for (const std::size_t readSize : {std::size_t{1}, std::size_t{2}, std::size_t{3}, std::size_t{5}, bytes.size()}) {
        // Every byte before the deciding one, then the rest.
        const std::size_t before = decided == 0 ? bytes.size() : decided - 1;
        TextEndWatch watch;
        for (std::size_t at = 0; at < before; at += readSize) {
            EXPECT_FALSE(watch.take(bytes.data() + at, std::min(readSize, before - at))) << readSize << " " << at;
        }
        if (decided == 0) {
            EXPECT_FALSE(watch.finish()) << readSize;
            continue;
        }
        EXPECT_TRUE(watch.take(bytes.data() + before, bytes.size() - before) || watch.finish()) << readSize;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loading, ReadsOfAPipe,
    ::testing::Values(WatchCase{"text", "0 HEAD\n1 X\n", 0}, WatchCase{"nul_first", "\0abc"s, 2},
                      WatchCase{"a_single_nul", "\0"s, 1}, WatchCase{"text_after_a_nul", "ab\0\0x"s, 5},
                      WatchCase{"zeros_after_a_nul", "ab\0\0\0"s, 0},
                      WatchCase{"utf16_nul_first_after_the_mark", "\xFF\xFE\0\0x\0"s, 4},
                      WatchCase{"utf16_text_after_a_nul_unit", utf16Bytes("0\n"s + '\0' + "x", false, false), 7},
                      WatchCase{"utf16_zero_bytes_across_two_units_are_no_nul", "0\0a\0\0bc\0"s, 0},
                      WatchCase{"utf16_zeros_after_a_nul_unit", utf16Bytes("0\n"s + '\0', true, true) + "\0\0\0"s, 0}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(Loading, NulBytesThatPadTheEndAcrossMegabytesEndTheText) {
    EXPECT_EQ(swapNamesInBytes("0 HEAD\n"s + std::string(10000000, '\0')), "0 HEAD\r\n");
}

TEST(Loading, Utf16TextWithAnOddByteIsRefused) {
    EXPECT_THROW((void)swapNamesInBytes(utf16Bytes("0 HEAD\n", false, true) + "x"), QuintolaneError);
}

}  // namespace

namespace {

// The survey that ends the text at its first NUL and counts its lines must agree with the cursor
// that the pass walks the lines with, in every width and byte order, across the survey's vector
// groups and across its windows, which several threads share; and the cursor with a plain reading
// of the line-break rules, across its blocks, in texts that end their lines with LF CR too.
struct SurveyCase {
    const char* name;
    TextEncoding encoding;
};

// The lines of a text read one unit at a time.
std::vector<std::string_view> plainLines(std::string_view text) {
    const std::size_t firstBreak = text.find_first_of("\r\n");
    const bool lfCr = firstBreak != std::string_view::npos && text.substr(firstBreak, 2) == "\n\r";
    std::vector<std::string_view> lines;
    std::size_t start = 0;
    std::size_t i = 0;
    while (i < text.size()) {
        if (text[i] != '\r' && text[i] != '\n') {
            ++i;
            continue;
        }
        lines.push_back(text.substr(start, i - start));
        const std::string_view pair = text.substr(i, 2);
        i += pair == "\r\n" || (lfCr && pair == "\n\r") ? 2 : 1;
        start = i;
    }
    if (start < text.size()) {
        lines.push_back(text.substr(start));
    }
    return lines;
}

class TextSurveys : public ::testing::TestWithParam<SurveyCase> {};

TEST_P(TextSurveys, AgreeWithTheLinesWalkedUpToTheFirstNul) {
    const TextEncoding encoding = GetParam().encoding;
    std::uint32_t seed = 12345;
    const auto nextRandom = [&seed] {
        seed = seed * 1664525U + 1013904223U;
        return seed >> 8;
    };
    // Lengths around the vector loads and the groups of 255 of them, then past two windows.
    const std::vector<std::size_t> lengths = {
        0, 1, 7, 8, 9, 15, 16, 17, 33, 2039, 2040, 2041, 4079, 4080, 4097, 9000, std::size_t{19} << 20};
    for (const std::size_t length : lengths) {
        for (int sample = 0; sample < (length > 100000 ? 4 : 20); ++sample) {
            // Few letters and many breaks; a NUL now and then, anywhere, in some samples only; and
            // every other pair of samples starts as a text that ends its lines with LF CR.
            const bool withNul = sample % 2 == 1;
            std::string text;
            text.reserve(length);
            if (sample % 4 >= 2) {
                text.append("x\n\r", std::min<std::size_t>(length, 3));
            }
            for (std::size_t i = text.size(); i < length; ++i) {
                const unsigned pick = nextRandom() % 1000;
                text.push_back(pick < 250                                  ? '\r'
                               : pick < 500                                ? '\n'
                               : withNul && pick == 999 && length < 100000 ? '\0'
                                                                           : 'x');
            }
            if (withNul && length > 100000) {
                text[length / 2 + sample] = '\0';
            }
            const std::string_view beforeNul = std::string_view(text).substr(0, text.find('\0'));
            const quintolane::LineBreaks breaks = lineBreaksOf<char>(beforeNul);
            LineCursor<char> cursor(beforeNul, breaks);
            // The plain reading for the texts that cross the cursor's blocks; the long ones cross
            // the survey's windows.
            const bool readPlainly = length < 100000;
            const std::vector<std::string_view> expected =
                readPlainly ? plainLines(beforeNul) : std::vector<std::string_view>();
            std::string_view line;
            std::uint64_t walked = 0;
            while (cursor.next(line)) {
                if (readPlainly) {
                    ASSERT_LT(walked, expected.size()) << "length " << length << " sample " << sample;
                    ASSERT_EQ(line.data(), expected[walked].data()) << "length " << length << " sample " << sample;
                    ASSERT_EQ(line.size(), expected[walked].size()) << "length " << length << " sample " << sample;
                }
                ++walked;
            }
            if (readPlainly) {
                ASSERT_EQ(walked, expected.size()) << "length " << length << " sample " << sample;
            }
            const std::string bytes =
                encoding.isUtf16()
                    ? utf16Bytes(text, encoding.width == TextEncoding::Width::Utf16BigEndian, encoding.byteOrderMark)
                    : text;
            const std::optional<TextSurvey> survey = surveyText(bytes.data(), bytes.size(), encoding, 4);
            ASSERT_TRUE(survey);
            ASSERT_EQ(survey->breaks, breaks) << "length " << length << " sample " << sample;
            ASSERT_EQ(survey->lineCount, walked) << "length " << length << " sample " << sample;
            const bool endedAtNul = beforeNul.size() < text.size();
            ASSERT_EQ(survey->endedAtNul, endedAtNul) << "length " << length << " sample " << sample;
            ASSERT_EQ(survey->textSize, endedAtNul
                                            ? encoding.headerBytes() + beforeNul.size() * (encoding.isUtf16() ? 2 : 1)
                                            : bytes.size())
                << "length " << length << " sample " << sample;
        }
    }
}

// Runs of alternating CR and LF in a text that ends its lines with LF CR, laid across the place
// where the survey's first two windows meet, at every offset and of every parity, and one run that
// covers a whole window: the windows, looked at apart, must add up to the lines walked.
TEST_P(TextSurveys, CountRunsOfBreaksAcrossTheirWindows) {
    const TextEncoding encoding = GetParam().encoding;
    const std::size_t unitBytes = encoding.isUtf16() ? 2 : 1;
    const std::size_t meeting = detail::kFirstSurveyWindowBytes / unitBytes;
    const auto runOf = [](std::size_t length, char first) {
        std::string run;
        for (std::size_t i = 0; i < length; ++i) {
            run += (i % 2 == 0) == (first == '\r') ? '\r' : '\n';
        }
        return run;
    };
    std::vector<std::string> texts;
    for (std::size_t before = 0; before < 6; ++before) {
        for (std::size_t length = 1; length < 7; ++length) {
            for (const char first : {'\r', '\n'}) {
                texts.push_back("x\n\r" + std::string(meeting - 3 - before, 'x') + runOf(length, first) + "y\n\rz");
            }
        }
    }
    for (const std::size_t before : {1, 2}) {
        for (const std::size_t after : {1, 2}) {
            const std::size_t window = detail::kSurveyWindowBytes / unitBytes;
            texts.push_back("x\n\r" + std::string(meeting - 3 - before, 'x') + runOf(before + window + after, '\n') +
                            "y");
        }
    }
    for (const std::string& text : texts) {
        LineCursor<char> cursor(text, quintolane::LineBreaks::LfCr);
        std::string_view line;
        std::uint64_t walked = 0;
        while (cursor.next(line)) {
            ++walked;
        }
        const std::string bytes =
            encoding.isUtf16()
                ? utf16Bytes(text, encoding.width == TextEncoding::Width::Utf16BigEndian, encoding.byteOrderMark)
                : text;
        const std::optional<TextSurvey> survey = surveyText(bytes.data(), bytes.size(), encoding, 4);
        ASSERT_TRUE(survey);
        ASSERT_EQ(survey->breaks, quintolane::LineBreaks::LfCr);
        ASSERT_EQ(survey->lineCount, walked) << text.size() << " " << text.substr(meeting - 8, 16);
    }
}

INSTANTIATE_TEST_SUITE_P(
    Loading, TextSurveys,
    ::testing::Values(SurveyCase{"eight_bit", {}},
                      SurveyCase{"utf16_little_endian", {TextEncoding::Width::Utf16LittleEndian, false}},
                      SurveyCase{"utf16_big_endian_with_mark", {TextEncoding::Width::Utf16BigEndian, true}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace

namespace {

using filetest::readFile;
using filetest::TemporaryFolder;
namespace fs = std::filesystem;

// Sources whose text ends at their first byte although the file goes on and on: reading must
// stop there, not at the file's end, which is far or never.
struct EndlessCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
};

class SourcesOfZeros : public ::testing::TestWithParam<EndlessCase> {};

TEST_P(SourcesOfZeros, HoldNoLine) {
    TemporaryFolder folder;
    RunObserver observer;
    try {
        (void)runNameSwap(GetParam().make(folder.path()), OutputChoice::nothing(), observer);
        ADD_FAILURE() << "the run went through";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what()).find("ne contient aucune ligne"), std::string::npos) << error.what();
    }
}

// A file of zeros of `bytes` bytes, which takes no room on the disk where files can be sparse.
fs::path fileOfZeros(const fs::path& folder, std::uintmax_t bytes) {
    filetest::writeFile(folder / "creux.ged", "");
    fs::resize_file(folder / "creux.ged", bytes);
    return folder / "creux.ged";
}

const std::vector<EndlessCase> kEndlessCases = {
#ifndef _WIN32
    EndlessCase{"device_of_zeros", [](const fs::path&) { return fs::path("/dev/zero"); }},
#endif
    EndlessCase{"sparse_file_of_a_gigabyte",
                [](const fs::path& folder) { return fileOfZeros(folder, std::uintmax_t{1} << 30); }},
    // Sizes past 32 bits, in the status, the mapping and the survey.
    EndlessCase{"sparse_file_past_four_gigabytes",
                [](const fs::path& folder) { return fileOfZeros(folder, (std::uintmax_t{5} << 30) + 3); }}};

INSTANTIATE_TEST_SUITE_P(Loading, SourcesOfZeros, ::testing::ValuesIn(kEndlessCases),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

struct PipeCase {
    const char* name;
    std::string written;  // then the pipe stays open
    const char* refusal;
};

// A pipe whose NUL is followed by text is refused as soon as that text comes: what follows cannot
// change it.
class PipeWithANul : public ::testing::TestWithParam<PipeCase> {};

TEST_P(PipeWithANul, IsRefusedWithoutWaitingForItsEnd) {
    filetest::ReadablePipe pipe;
    // The writer writes all it has, then keeps its end open until the run is over, or for 5 s at
    // most: a reader that waited for the end of the pipe would return only then.
    std::mutex mutex;
    std::condition_variable over;
    bool runOver = false;
    bool closedFirst = false;
    std::thread writer([&] {
        (void)pipe.write(GetParam().written);  // false once the reader needs no more
        std::unique_lock lock(mutex);
        closedFirst = !over.wait_for(lock, std::chrono::seconds(5), [&] { return runOver; });
        pipe.closeWritingEnd();
    });
    TemporaryFolder folder;
    RunObserver observer;
    try {
        (void)runNameSwap(pipe.readingPath(), OutputChoice::file(folder.path() / "resultat.ged"), observer);
        ADD_FAILURE() << "the run went through";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what()).find(GetParam().refusal), std::string::npos) << error.what();
    }
    {
        const std::lock_guard lock(mutex);
        runOver = true;
    }
    over.notify_all();
    writer.join();
    EXPECT_FALSE(closedFirst) << "the run waited for the pipe's end";
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(
    Loading, PipeWithANul,
    ::testing::Values(PipeCase{"eight_bit", "0 HEAD\n1 X\n\0more\n"s, "caractère NUL à l'octet 11 (ligne 3)"},
                      PipeCase{"sixteen_bit", utf16Bytes("0 HEAD\n1 X\n"s + '\0' + "more\n", false, true),
                               "caractère NUL à l'octet 24 (ligne 3)"},
                      PipeCase{"text_long_after_the_nul", "0 HEAD\n\0"s + std::string(300000, '\0') + "x",
                               "caractère NUL à l'octet 7 (ligne 2)"},
                      PipeCase{"nul_first", "\0 HEAD\n"s, "ne contient aucune ligne"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(Loading, PipeWhoseEndIsPaddedWithNulBytesGivesItsText) {
    filetest::ReadablePipe pipe;
    ASSERT_TRUE(pipe.write(utf16Bytes("0 HEAD\n1 X\n"s + '\0' + '\0', true, true)));
    pipe.closeWritingEnd();
    TemporaryFolder folder;
    RunObserver observer;
    const RunResult result =
        runNameSwap(pipe.readingPath(), OutputChoice::file(folder.path() / "resultat.ged"), observer);
    EXPECT_EQ(readFile(folder.path() / "resultat.ged"), utf16Bytes("0 HEAD\r\n1 X\r\n", true, true));
    EXPECT_EQ(result.nulOffset, 2U + 11U * 2U);
}

}  // namespace
