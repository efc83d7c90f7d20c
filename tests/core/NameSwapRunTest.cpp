/*
 * Runs the name swap end to end on files in temporary folders, then compares the saved bytes, the
 * returned RunResult, what the observer was told and what the folder holds. A test writes a
 * source, picks an output through OutputChoice (a named file, a stamped name in a folder, or
 * nothing), calls runNameSwap and inspects the disk. RecordingObserver serves the runs whose
 * checkpoints matter; the others take a plain RunObserver. Refusals and failures must arrive as
 * QuintolaneError. Whole folder listings are compared so that a leftover temporary or partial file
 * fails the test.
 */
#include "core/NameSwapRun.h"

#ifndef _WIN32
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "core/AtomicOutputFile.h"
#include "core/InterruptCleanup.h"
#include "core/QuintolaneError.h"
#include "tests/core/FileTestSupport.h"
#include "tests/core/SwapTestSupport.h"
#ifndef _WIN32
#include "tests/core/FileSizeLimit.h"
#endif

namespace {

using namespace quintolane;
namespace fs = std::filesystem;

using filetest::entries;
using filetest::readFile;
using filetest::TemporaryFolder;
using filetest::writeFile;

// A NAME line every 50 lines, GIVN lines between them, and the trailer.
std::string manyLines(std::size_t count) {
    std::string bytes;
    // The loop stops one short so that the trailer makes up the count: 45001 gives 45000 NAME and
    // GIVN lines, 900 of them NAME, then the trailer at index 45000.
    for (std::size_t i = 0; i + 1 < count; ++i) {
        bytes += i % 50 == 0 ? "1 NAME Jean /Dupont/\n" : "2 GIVN Jean\n";
    }
    return bytes + "0 TRLR\n";
}

// Records every checkpoint and asks to stop at a chosen one.
class RecordingObserver : public RunObserver {
public:
    // No line index reaches the default, so an observer built without an argument records the
    // whole run and never stops it.
    explicit RecordingObserver(std::uint64_t stopAt = UINT64_MAX) : m_stopAt(stopAt) {}
    void loaded(std::uint64_t lineCount) override { loadedWith = lineCount; }
    void progress(std::uint64_t lineIndex) override { progressAt.push_back(lineIndex); }
    bool stopRequested(std::uint64_t lineIndex) override {
        // Recorded before the answer is given, so the checkpoint that stops the run is also in the
        // list.
        eventsAt.push_back(lineIndex);
        // A threshold rather than an exact match: a value that falls between two checkpoints stops
        // the run at the next one.
        return lineIndex >= m_stopAt;
    }
    std::uint64_t loadedWith = 0;
    std::vector<std::uint64_t> progressAt;
    std::vector<std::uint64_t> eventsAt;

private:
    std::uint64_t m_stopAt;
};

TEST(Run, SavesUnderTheStampOfTheLastLineWithoutSurn) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "famille.ged";
    // The last line has no line end on purpose: it must still count as the fourth line and gain a
    // CRLF in the result.
    writeFile(source, "1 NAME Jean /Dupont/\n2 GIVN Jean\n2 SURN Dupont\n0 TRLR");
    RecordingObserver observer;

    const RunResult result = runNameSwap(source, OutputChoice::stampedIn(folder.path()), observer);

    EXPECT_EQ(result.end, RunResult::End::Saved);
    EXPECT_EQ(result.lineCount, 4U);
    EXPECT_EQ(observer.loadedWith, 4U);
    // The stamp is checked by its shape only, then reused below to build the expected file name.
    EXPECT_TRUE(std::regex_match(result.stamp, std::regex("_\\d\\d-\\d\\d-\\d\\d_\\d\\d-\\d\\d-\\d\\d")));
    EXPECT_EQ(result.savedPath, folder.path() / ("GED" + result.stamp + ".ged"));
    EXPECT_EQ(readFile(result.savedPath), "1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n2 SURN Jean\r\n0 TRLR\r\n");
    // The listing is compared in order, and the upper-case "GED" sorts before "famille.ged".
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"GED" + result.stamp + ".ged", "famille.ged"}));
}

TEST(Run, MappedSourceInEveryByteOrderGivesTheSameLines) {
    TemporaryFolder folder;
    const std::string text = "0 HEAD\n1 NAME Jean /Dupont/\n2 GIVN Jean\n0 TRLR\n";
    const std::string expected = "0 HEAD\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n0 TRLR\r\n";
    RunObserver observer;
    for (const bool bigEndian : {false, true}) {
        for (const bool mark : {false, true}) {
            const fs::path source = folder.path() / "utf16.ged";
            const fs::path target = folder.path() / "resultat.ged";
            // The same two paths serve the four rounds, so from the second round on the run also
            // replaces the previous result. The result must keep the source's byte order, and its
            // mark or the absence of one.
            writeFile(source, swaptest::utf16Bytes(text, bigEndian, mark));
            (void)runNameSwap(source, OutputChoice::file(target), observer);
            EXPECT_EQ(readFile(target), swaptest::utf16Bytes(expected, bigEndian, mark)) << bigEndian << mark;
            EXPECT_EQ(readFile(source), swaptest::utf16Bytes(text, bigEndian, mark)) << "the source changed";
        }
    }
}

TEST(Run, FileWhoseEveryLineHoldsSurnIsNamedWithoutStamp) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "surn.txt";
    writeFile(source, "2 SURN a\n2 SURN b\n");
    // With no stamp the name is fixed, so an earlier result can already hold it; the run must
    // replace that file rather than fail.
    writeFile(folder.path() / "GED.ged", "an older result");
    RunObserver observer;

    const RunResult result = runNameSwap(source, OutputChoice::stampedIn(folder.path()), observer);

    EXPECT_EQ(result.stamp, "");
    EXPECT_EQ(result.savedPath, folder.path() / "GED.ged");
    // There is no NAME line to take names from, so the SURN values stay as they were and only the
    // line ends change.
    EXPECT_EQ(readFile(result.savedPath), "2 SURN a\r\n2 SURN b\r\n");
}

// One thread, and several threads sharing small parts: the observer must not tell them apart.
const std::vector<PassOptions> kPassShapes = {PassOptions{1, 1U << 20}, PassOptions{4, 4096}};

TEST(Run, OffersCheckpointsEvery2500AndEvents20000LinesFromLineZero) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "long.ged";
    writeFile(source, manyLines(45001));
    for (const PassOptions& shape : kPassShapes) {
        RecordingObserver observer;
        const RunResult result = runNameSwap(source, OutputChoice::nothing(), observer, shape);

        EXPECT_EQ(result.lineCount, 45001U);
        // Multiples of 2500 from 0 to 45000 make 45000 / 2500 + 1 = 19 calls, the last one falling
        // on the trailer. ASSERT ends the test on a wrong size, before the elements below are
        // read.
        ASSERT_EQ(observer.progressAt.size(), 19U);
        EXPECT_EQ(observer.progressAt.front(), 0U);
        EXPECT_EQ(observer.progressAt[1], 2500U);
        EXPECT_EQ(observer.progressAt.back(), 45000U);
        EXPECT_EQ(observer.eventsAt, (std::vector<std::uint64_t>{0, 20000, 40000}));
        EXPECT_EQ(result.report.nameLinesUsed, 900U);
        // Of the 45000 lines before the trailer, 900 are NAME lines and the remaining 44100 are
        // GIVN lines, which must all be rewritten.
        EXPECT_EQ(result.report.givnRewritten, 45000U - 900U);
    }
    EXPECT_TRUE(entries(folder.path()) == std::vector<std::string>{"long.ged"});
}

TEST(Run, StopAtACheckpointWritesNothing) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "long.ged";
    writeFile(source, manyLines(30000));
    for (const PassOptions& shape : kPassShapes) {
        RecordingObserver observer(20000);
        const RunResult result = runNameSwap(source, OutputChoice::stampedIn(folder.path()), observer, shape);

        EXPECT_EQ(result.end, RunResult::End::Stopped);
        EXPECT_TRUE(result.savedPath.empty());
        EXPECT_EQ(observer.eventsAt, (std::vector<std::uint64_t>{0, 20000}));
        EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"long.ged"});
    }
}

TEST(Run, ExplicitTargetIsReplacedWholeAndTheSourceIsNeverOverwritten) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "a.ged";
    const fs::path target = folder.path() / "b.ged";
    writeFile(source, "0 HEAD\n");
    // The old content is longer than the result, so a write over it without truncation would leave
    // a tail that the comparison catches.
    writeFile(target, "old content that is longer than the new one\n");
    RunObserver observer;

    (void)runNameSwap(source, OutputChoice::file(target), observer);
    EXPECT_EQ(readFile(target), "0 HEAD\r\n");

    EXPECT_THROW((void)runNameSwap(source, OutputChoice::file(source), observer), QuintolaneError);
    // Another name of the same file: a hard link, and on POSIX a symbolic link.
    fs::create_hard_link(source, folder.path() / "autre-nom.ged");
    // The two paths differ as text, so the refusal has to rest on the identity of the file and not
    // on its name.
    EXPECT_THROW((void)runNameSwap(source, OutputChoice::file(folder.path() / "autre-nom.ged"), observer),
                 QuintolaneError);
#ifndef _WIN32
    fs::create_symlink(source, folder.path() / "lien.ged");
    EXPECT_THROW((void)runNameSwap(source, OutputChoice::file(folder.path() / "lien.ged"), observer), QuintolaneError);
#endif
    // The bare LF is the proof: a run that had written through any of these names would have left
    // CRLF here.
    EXPECT_EQ(readFile(source), "0 HEAD\n");
}

TEST(Run, StampedResultNeverReplacesItsOwnSource) {
    TemporaryFolder folder;
    // A source whose lines all hold SURN gets the unstamped name GED.ged, which is here the source
    // itself. The collision must be refused even though the caller never named that file as a
    // target.
    const fs::path source = folder.path() / "GED.ged";
    writeFile(source, "2 SURN a\n");
    RunObserver observer;

    EXPECT_THROW((void)runNameSwap(source, OutputChoice::stampedIn(folder.path()), observer), QuintolaneError);
    EXPECT_EQ(readFile(source), "2 SURN a\n");
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"GED.ged"});
}

// One way for a run to fail. An empty sourceBytes creates an empty file, unlike nullptr, and
// messagePart is a fragment that the error text must contain.
struct FailureCase {
    const char* name;
    const char* sourceBytes;  // nullptr: the source does not exist
    bool lockedFolder;
    const char* messagePart;
};

class RunFailures : public ::testing::TestWithParam<FailureCase> {};

TEST_P(RunFailures, NameTheFileAndLeaveNothingBehind) {
#ifndef _WIN32
    if (GetParam().lockedFolder && ::geteuid() == 0) {
        GTEST_SKIP() << "root writes into any folder";
    }
#endif
    TemporaryFolder folder;
    const fs::path source = folder.path() / "source.ged";
    const fs::path output = folder.path() / "sortie";
    fs::create_directory(output);
    if (GetParam().sourceBytes != nullptr) {
        writeFile(source, GetParam().sourceBytes);
    }
    if (GetParam().lockedFolder) {
        // Reading and entering the folder stay allowed while creating a file in it does not, so
        // the failure comes from making the output.
        fs::permissions(output, fs::perms::owner_read | fs::perms::owner_exec);
    }
    RunObserver observer;
    try {
        (void)runNameSwap(source, OutputChoice::stampedIn(output), observer);
        // Records the failure without leaving the test, so the permissions are still restored
        // below.
        ADD_FAILURE() << "the run succeeded";
    } catch (const QuintolaneError& error) {
        const std::string message = error.what();
        EXPECT_NE(message.find(GetParam().messagePart), std::string::npos) << message;
        // The message must also quote something between French quotation marks, which matters for
        // the row whose messagePart is a phrase and not a file name.
        EXPECT_NE(message.find("« "), std::string::npos) << message;
    }
    // Gives the owner full access again, so that the folder can be listed and anything left in it
    // can be removed.
    fs::permissions(output, fs::perms::owner_all);
    EXPECT_TRUE(fs::is_empty(output));
}

const std::vector<FailureCase> kFailureCases = {FailureCase{"missing_source", nullptr, false, "source.ged"},
                                                FailureCase{"empty_source", "", false, "ne contient aucune ligne"},
#ifndef _WIN32
                                                // Windows folders have no mode bits that refuse a new file.
                                                FailureCase{"unwritable_folder", "0 HEAD\n", true, "sortie"}
#endif
};

// The row names become part of the test names, where GoogleTest accepts only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Run, RunFailures, ::testing::ValuesIn(kFailureCases),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(Run, OutputFolderThatIsAFileIsRefused) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "source.ged";
    writeFile(source, "0 HEAD\n");
    RunObserver observer;
    EXPECT_THROW((void)runNameSwap(source, OutputChoice::stampedIn(source), observer), QuintolaneError);
    EXPECT_THROW((void)runNameSwap(source, OutputChoice::file(folder.path() / "absent" / "x.ged"), observer),
                 QuintolaneError);
    // Also shows that the missing folder "absent" was not created on the way to the refusal.
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"source.ged"});
}

#ifndef _WIN32
using filetest::FileSizeLimit;

TEST(Run, WriteThatFailsHalfwayLeavesNoResult) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "grand.ged";
    // Written before the limit is in force, since the source itself is about 4.9 MB, far above the
    // 64 KiB allowed during the run.
    writeFile(source, manyLines(400000));
    RunObserver observer;
    {
        // Lives only in this inner block, around the run and the check of its message.
        const FileSizeLimit limit(64 * 1024);
        try {
            (void)runNameSwap(source, OutputChoice::stampedIn(folder.path()), observer);
            ADD_FAILURE() << "the run succeeded";
        } catch (const QuintolaneError& error) {
            EXPECT_NE(std::string(error.what()).find("Impossible d'écrire"), std::string::npos) << error.what();
        }
    }
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"grand.ged"});
}
#endif

TEST(Run, TellsWhereNulBytesPaddingTheEndEndedTheText) {
    TemporaryFolder folder;
    // Not "nul.ged", which Windows takes for its null device.
    const fs::path source = folder.path() / "octet-nul.ged";
    RunObserver observer;
    using namespace std::string_literals;
    // Offsets count bytes of the file, not characters. The first case is 7 bytes of "0 HEAD\n"
    // plus 8 of "1 NOTE a", so 15; the second is a 2-byte mark plus 7 two-byte units, so 16; the
    // third has no mark, so 14. The s suffix is needed because a plain literal would be cut at its
    // first NUL. Text without NUL padding must give no offset at all.
    const std::vector<std::pair<std::string, std::optional<std::uint64_t>>> cases = {
        {"0 HEAD\n1 NOTE a\0\0\0"s, 7 + 8},
        {swaptest::utf16Bytes("0 HEAD\n"s + '\0' + '\0', false, true), 2 + 7 * 2},
        {swaptest::utf16Bytes("0 HEAD\n"s + '\0', true, false), 7 * 2},
        {"0 HEAD\n0 TRLR\n"s, std::nullopt}};
    for (const auto& [bytes, offset] : cases) {
        writeFile(source, bytes);
        const RunResult result = runNameSwap(source, OutputChoice::nothing(), observer);
        EXPECT_EQ(result.nulOffset, offset) << bytes.size();
    }
}

TEST(Run, DirectoryAsSourceIsRefused) {
    TemporaryFolder folder;
    RunObserver observer;
    EXPECT_THROW((void)runNameSwap(folder.path(), OutputChoice::nothing(), observer), QuintolaneError);
}

}  // namespace
