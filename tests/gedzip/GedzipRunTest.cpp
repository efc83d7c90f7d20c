#include "gedzip/FileOrArchiveRun.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>
#include <vector>

#include "core/QuintolaneError.h"
#include "tests/core/FileTestSupport.h"
#include "tests/gedzip/ZipTestSupport.h"

namespace {

using namespace quintolane;
namespace fs = std::filesystem;

using filetest::entries;
using filetest::readFile;
using filetest::TemporaryFolder;
using filetest::writeFile;

const std::string kText = "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Jean\r\n2 SURN Dupont\r\n0 TRLR\r\n";
const std::string kSwapped =
    "0 HEAD\r\n0 @I1@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n2 SURN Jean\r\n0 TRLR\r\n";

// Bytes that compress, but differently at each level, so that recompressing them would show.
std::string photoBytes() {
    std::string bytes;
    std::uint32_t seed = 99;
    for (int i = 0; i < 20000; ++i) {
        seed = seed * 1103515245U + 12345U;
        bytes += static_cast<char>('a' + (seed >> 16) % ((seed >> 28) + 2));
    }
    return bytes;
}

// An archive as a genealogy program would make it: the text first, then a folder of media, one
// compressed at a level of its own with a comment and a date, one stored although it compresses.
std::vector<ziptest::Entry> familyArchive() {
    return {
        ziptest::entry("gedcom.ged", kText),
        ziptest::entry("m\xC3\xA9"
                       "dias/",
                       "", ZIP_CM_STORE),
        ziptest::entry("m\xC3\xA9"
                       "dias/photo \xC3\xA9t\xC3\xA9.jpg",
                       photoBytes(), ZIP_CM_DEFLATE, 1, "mariage, 1923", 1600000000),
        ziptest::entry("notes.txt", std::string(2000, '-') + "rien \xC3\xA0 voir", ZIP_CM_STORE, 0, "", 1500000000)};
}

TEST(GedzipRun, GivesAnArchiveWithEveryEntryAsItWasButTheProcessedText) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, familyArchive());
    const std::string sourceBytes = readFile(source);
    RunObserver observer;

    const RunResult result =
        gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);

    EXPECT_EQ(result.end, RunResult::End::Saved);
    EXPECT_EQ(result.lineCount, 6U);
    EXPECT_EQ(result.report.givnRewritten, 1U);
    EXPECT_TRUE(std::regex_match(result.stamp, std::regex("_\\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d")));
    EXPECT_EQ(result.savedPath, folder.path() / ("GED" + result.stamp + ".gdz"));
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"GED" + result.stamp + ".gdz", "famille.gdz"}));
    EXPECT_EQ(readFile(source), sourceBytes) << "the source changed";

    const std::vector<ziptest::StoredEntry> before = ziptest::readArchive(source);
    const std::vector<ziptest::StoredEntry> after = ziptest::readArchive(result.savedPath);
    ASSERT_EQ(after.size(), before.size());
    EXPECT_EQ(after[0].name, "gedcom.ged");
    EXPECT_EQ(after[0].bytes, kSwapped);
    EXPECT_EQ(after[0].method, before[0].method);
    for (std::size_t i = 1; i < before.size(); ++i) {
        EXPECT_EQ(after[i].name, before[i].name) << i;
        EXPECT_EQ(after[i].compressed, before[i].compressed) << before[i].name;
        EXPECT_EQ(after[i].bytes, before[i].bytes) << before[i].name;
        EXPECT_EQ(after[i].method, before[i].method) << before[i].name;
        EXPECT_EQ(after[i].mtime, before[i].mtime) << before[i].name;
        EXPECT_EQ(after[i].comment, before[i].comment) << before[i].name;
    }
}

TEST(GedzipRun, WritesTheArchiveWhereAskedAndNothingOnADryRunOrAStop) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, familyArchive());

    class StopAtOnce : public RunObserver {
        bool stopRequested(std::uint64_t) override { return true; }
    } stopping;
    RunResult result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), stopping);
    EXPECT_EQ(result.end, RunResult::End::Stopped);
    RunObserver observer;
    result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::nothing(), observer);
    EXPECT_TRUE(result.savedPath.empty());
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});

    const fs::path target = folder.path() / "corrige.gdz";
    writeFile(target, "an older result");
    result = gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::file(target), observer);
    EXPECT_EQ(result.savedPath, target);
    EXPECT_EQ(ziptest::readArchive(target).at(0).bytes, kSwapped);
    EXPECT_THROW((void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::file(source), observer),
                 QuintolaneError);
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"corrige.gdz", "famille.gdz"}));
}

TEST(GedzipRun, TextThatOnlyLooksLikeAZipTakesThePlainRoute) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "pk.ged";
    writeFile(source, "PK\x03 ceci est du texte\n1 NAME Jean /Dupont/\n2 GIVN x\n");
    RunObserver observer;
    const RunResult result =
        gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
    EXPECT_EQ(result.savedPath.extension(), ".ged");
    EXPECT_EQ(readFile(result.savedPath), "PK\x03 ceci est du texte\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n");
}

struct BrokenCase {
    const char* name;
    std::vector<ziptest::Entry> entries;
    // Changes made to the archive's bytes once written: a cut, or a byte flipped in the text's data.
    std::size_t keepBytes;
    bool flipTextByte;
    const char* messagePart;
};

class GedzipRefused : public ::testing::TestWithParam<BrokenCase> {};

TEST_P(GedzipRefused, SaysWhyAndWritesNothing) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.gdz";
    ziptest::writeArchive(source, GetParam().entries);
    std::string bytes = readFile(source);
    if (GetParam().keepBytes != 0) {
        bytes.resize(GetParam().keepBytes);
    }
    if (GetParam().flipTextByte) {
        bytes[30 + std::string("gedcom.ged").size() + 5] ^= 0x55;  // inside the text's compressed data
    }
    writeFile(source, bytes);
    RunObserver observer;
    try {
        (void)gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::stampedIn(folder.path()), observer);
        ADD_FAILURE() << "the run succeeded";
    } catch (const QuintolaneError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find("famille.gdz"), std::string::npos) << message;
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
    }
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"famille.gdz"});
    EXPECT_EQ(readFile(source), bytes);
}

INSTANTIATE_TEST_SUITE_P(
    Gedzip, GedzipRefused,
    ::testing::Values(
        BrokenCase{"no_gedcom_ged",
                   {ziptest::entry("photo.jpg", photoBytes())},
                   0,
                   false,
                   "ne contient pas de fichier gedcom.ged"},
        BrokenCase{"a_zip_that_is_not_gedzip",
                   {ziptest::entry("famille/gedcom.ged", kText), ziptest::entry("GEDCOM.GED", kText)},
                   0,
                   false,
                   "ce n'est pas une archive GEDZIP"},
        BrokenCase{"cut_short", familyArchive(), 400, false, "répertoire central est introuvable"},
        BrokenCase{"damaged_text", {ziptest::entry("gedcom.ged", photoBytes())}, 0, true, "gedcom.ged de l'archive"},
        BrokenCase{"empty_text", {ziptest::entry("gedcom.ged", "")}, 0, false, "ne contient aucune ligne"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
