// What a pipe gives is copied to a hidden file on the disk, beside the result, and read from there:
// the memory a run needs does not grow with an endless input, whose end is a full disk.
#include "core/InputSpool.h"

#include <fcntl.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <csignal>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/ScratchFile.h"
#include "core/SystemErrorText.h"
#include "tests/core/FileSizeLimit.h"
#include "tests/core/FileTestSupport.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;
using namespace std::string_literals;
using filetest::entries;
using filetest::FileSizeLimit;
using filetest::readFile;
using filetest::TemporaryFolder;
namespace fs = std::filesystem;

// A pipe that a thread of its own fills with `bytes`, then closes; it stops when nobody reads any
// more (SIGPIPE is ignored meanwhile, so that the thread finds the pipe closed).
class FilledPipe {
public:
    explicit FilledPipe(std::string bytes)
        : m_bytes(std::move(bytes)), m_previousPipeHandler(std::signal(SIGPIPE, SIG_IGN)) {
        int ends[2];
        if (::pipe2(ends, O_CLOEXEC) == 0) {
            m_read = ends[0];
            m_write = ends[1];
        }
        m_thread = std::thread([this] {
            for (std::size_t done = 0; done < m_bytes.size();) {
                const ssize_t wrote = ::write(m_write, m_bytes.data() + done, m_bytes.size() - done);
                if (wrote <= 0) {
                    break;
                }
                done += static_cast<std::size_t>(wrote);
            }
            ::close(m_write);
        });
    }
    ~FilledPipe() {
        closeReadingEnd();
        m_thread.join();
        std::signal(SIGPIPE, m_previousPipeHandler);
    }
    FilledPipe(const FilledPipe&) = delete;
    FilledPipe& operator=(const FilledPipe&) = delete;

    [[nodiscard]] int readingEnd() const noexcept { return m_read; }
    void closeReadingEnd() {
        if (m_read >= 0) {
            ::close(m_read);
            m_read = -1;
        }
    }

private:
    std::string m_bytes;
    void (*m_previousPipeHandler)(int);
    int m_read = -1;
    int m_write = -1;
    std::thread m_thread;
};

// The hidden files of a folder.
std::vector<std::string> hiddenFiles(const fs::path& folder) {
    std::vector<std::string> hidden;
    for (const std::string& name : entries(folder)) {
        if (name.rfind(".quintolane-", 0) == 0) {
            hidden.push_back(name);
        }
    }
    return hidden;
}

struct SpoolCase {
    const char* name;
    std::string written;
    bool asText;  // copied as text (standard input, a FIFO), or whole (an archive)
    // Reading stops early, once the byte at `deciding` is read (in reads as the pipe gives them),
    // or goes to the end.
    bool stoppedEarly;
    std::size_t deciding;
};

class SpooledPipes : public ::testing::TestWithParam<SpoolCase> {};

TEST_P(SpooledPipes, HoldWhatTheTextNeeds) {
    TemporaryFolder folder;
    const std::string written = GetParam().written;
    FilledPipe pipe(written);
    {
        // The first bytes were taken to see what the input is, as the tool does.
        const std::string first = readFirstBytes(pipe.readingEnd(), 4, "/dev/stdin");
        std::unique_ptr<ScratchFile> spool;
        if (GetParam().asText) {
            spool = std::make_unique<ScratchFile>(folder.path());
            spoolText(pipe.readingEnd(), first, *spool, "/dev/stdin");
        } else {
            spool = spoolInput(pipe.readingEnd(), first, folder.path(), "/dev/stdin");
        }
        EXPECT_EQ(spool->path().parent_path(), folder.path());
        if (GetParam().stoppedEarly) {
            EXPECT_GT(spool->size(), GetParam().deciding);
            EXPECT_LT(spool->size(), written.size());
        } else {
            EXPECT_EQ(spool->size(), written.size());
        }
        const std::string held = readFile(spool->path());
        EXPECT_TRUE(held.size() == spool->size() && written.compare(0, held.size(), held) == 0);
        EXPECT_EQ(hiddenFiles(folder.path()).size(), 1U);
    }
    EXPECT_TRUE(fs::is_empty(folder.path())) << "the copy stayed";
}

INSTANTIATE_TEST_SUITE_P(
    Loading, SpooledPipes,
    ::testing::Values(
        SpoolCase{"text_to_its_end", "0 HEAD\n"s + std::string(3000000, 'x') + "\n", true, false, 0},
        SpoolCase{"nul_bytes_that_pad_the_end", "0 HEAD\n\0\0\0"s, true, false, 0},
        SpoolCase{"text_after_a_nul_stops_there", "0 HEAD\n\0x"s + std::string(3000000, 'y'), true, true, 8},
        SpoolCase{"a_nul_first_stops_at_once", "\0"s + std::string(3000000, 'y'), true, true, 0},
        SpoolCase{"an_archive_is_read_whole", "PK\x03\x04\0\0x"s + std::string(3000000, 'y'), false, false, 0},
        SpoolCase{"shorter_than_its_first_bytes", "0\n"s, true, false, 0}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(SpooledInput, EndsWithAClearMessageWhenTheDiskIsFull) {
    TemporaryFolder folder;
    {
        FilledPipe pipe(std::string(8 << 20, 'y'));
        const FileSizeLimit limit(1 << 20);
        RunObserver observer;
        try {
            (void)runNameSwap("/dev/fd/" + std::to_string(pipe.readingEnd()), OutputChoice::stampedIn(folder.path()),
                              observer);
            ADD_FAILURE() << "the run went through";
        } catch (const QuintolaneError& error) {
            EXPECT_EQ(std::string(error.what()), "Impossible de garder les données lues dans le dossier " +
                                                     quoted(folder.path()) + " : " + systemErrorText(EFBIG));
        }
    }
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

// Looks into the result's folder once the source is loaded, while the run goes on.
class FolderWatch : public RunObserver {
public:
    explicit FolderWatch(fs::path folder) : m_folder(std::move(folder)) {}
    void loaded(std::uint64_t) override { hiddenWhileRunning = hiddenFiles(m_folder); }
    std::vector<std::string> hiddenWhileRunning;

private:
    fs::path m_folder;
};

TEST(SpooledInput, LiesBesideTheResultWhileTheRunNeedsIt) {
    TemporaryFolder folder;
    const std::string text = "0 HEAD\n1 NAME Jean /Dupont/\n2 GIVN x\n0 TRLR\n";
    FilledPipe pipe(text);
    FolderWatch watch(folder.path());
    const RunResult result = runNameSwap("/dev/fd/" + std::to_string(pipe.readingEnd()),
                                         OutputChoice::file(folder.path() / "resultat.ged"), watch);
    EXPECT_EQ(watch.hiddenWhileRunning.size(), 2U) << "the copy of the source and the result being written";
    EXPECT_EQ(readFile(result.savedPath), "0 HEAD\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n0 TRLR\r\n");
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"resultat.ged"});
}

}  // namespace
