// What a run leaves behind when its process ends before the run does: nothing, for every signal
// that can be caught, and nothing for long after SIGKILL either (or a process killed from the task
// manager), since the next run in the folder removes what a killed one left.
#ifdef _WIN32
#include <windows.h>
#else
#include <fcntl.h>
#include <sys/file.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <csignal>
#include <cstdlib>
#include <string>
#include <vector>

#include "core/AtomicOutputFile.h"
#include "core/InterruptCleanup.h"
#include "core/NameSwapRun.h"
#include "core/TemporaryFiles.h"
#include "core/TextHelpers.h"
#include "core/platform/PathText.h"
#include "tests/core/ChildProcess.h"
#include "tests/core/FileTestSupport.h"

namespace {

using namespace quintolane;
using filetest::entries;
using filetest::TemporaryFolder;
using filetest::writeFile;
namespace fs = std::filesystem;

#ifndef _WIN32
struct SignalCase {
    const char* name;
    int signal;
};

class InterruptedWrite : public ::testing::TestWithParam<SignalCase> {};

TEST_P(InterruptedWrite, LeavesNoTemporaryFile) {
    // The child is a fork of this process, so that it writes into this very folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TemporaryFolder folder;
    EXPECT_EXIT(
        {
            rlimit noCore{};
            ::setrlimit(RLIMIT_CORE, &noCore);  // SIGQUIT and SIGXFSZ would dump one
            std::signal(GetParam().signal, SIG_DFL);
            removeTemporaryFilesOnInterrupt();
            AtomicOutputFile half(folder.path(), folder.path() / "resultat.ged");
            (void)::write(half.fd(), "0 HEAD\r\n", 8);
            std::raise(GetParam().signal);
        },
        ::testing::KilledBySignal(GetParam().signal), "");
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

INSTANTIATE_TEST_SUITE_P(Signals, InterruptedWrite,
                         ::testing::Values(SignalCase{"sigint", SIGINT}, SignalCase{"sigterm", SIGTERM},
                                           SignalCase{"sighup", SIGHUP}, SignalCase{"sigquit", SIGQUIT},
                                           SignalCase{"sigpipe", SIGPIPE}, SignalCase{"sigxfsz", SIGXFSZ},
                                           SignalCase{"sigusr1", SIGUSR1}, SignalCase{"sigusr2", SIGUSR2},
                                           SignalCase{"sigalrm", SIGALRM}, SignalCase{"sigabrt", SIGABRT},
                                           SignalCase{"sigbus", SIGBUS}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(InterruptedWriteDeathTest, ExitCalledDuringTheWriteLeavesNoTemporaryFile) {
    // The child is a fork of this process, so that it writes into this very folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TemporaryFolder folder;
    // As a window's toolkit does when its display goes away: exit() from the middle of things,
    // which destroys nothing on the stack.
    EXPECT_EXIT(
        {
            removeTemporaryFilesOnInterrupt();
            AtomicOutputFile half(folder.path(), folder.path() / "resultat.ged");
            (void)::write(half.fd(), "0 HEAD\r\n", 8);
            std::exit(1);
        },
        ::testing::ExitedWithCode(1), "");
    EXPECT_TRUE(fs::is_empty(folder.path()));
}

TEST(InterruptedWriteDeathTest, SignalIgnoredAtStartStaysIgnored) {
    // The child is a fork of this process, so that it writes into this very folder.
    GTEST_FLAG_SET(death_test_style, "fast");
    TemporaryFolder folder;
    // As under nohup: the hang-up does not end the process, and the result is still made whole.
    EXPECT_EXIT(
        {
            std::signal(SIGHUP, SIG_IGN);
            removeTemporaryFilesOnInterrupt();
            AtomicOutputFile result(folder.path(), folder.path() / "resultat.ged");
            (void)::write(result.fd(), "0 HEAD\r\n", 8);
            std::raise(SIGHUP);
            result.commit(folder.path() / "resultat.ged");
            std::exit(0);
        },
        ::testing::ExitedWithCode(0), "");
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"resultat.ged"});
}

#endif

#ifdef _WIN32
// What a run killed from the task manager leaves: its temporary file, closed, named after a
// process that has ended (here, a run of this program that lists no test).
void leaveAKilledRunsFile(const fs::path& folder) {
    const fs::path self = quintolane::platform::pathFromText(programFolder()) / "quintolane_core_tests.exe";
    childtest::ProcessId ended = 0;
    ASSERT_EQ(childtest::runProgram(self, {"--gtest_filter=-*"}, folder, {}, {}, &ended), 0);
    writeFile(folder / (".quintolane-" + std::to_string(ended) + "-1-1.tmp"), "0 HEAD\r\n");
}

// Holds the file open for writing, as its writer does while it is alive, until it goes.
class HeldAsItsWriterHolds {
public:
    explicit HeldAsItsWriterHolds(const fs::path& path)
        : m_file(::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, OPEN_EXISTING,
                               0, nullptr)) {}
    ~HeldAsItsWriterHolds() { release(); }
    HeldAsItsWriterHolds(const HeldAsItsWriterHolds&) = delete;
    HeldAsItsWriterHolds& operator=(const HeldAsItsWriterHolds&) = delete;
    [[nodiscard]] bool holds() const { return m_file != INVALID_HANDLE_VALUE; }
    void release() {
        if (holds()) {
            ::CloseHandle(m_file);
            m_file = INVALID_HANDLE_VALUE;
        }
    }

private:
    HANDLE m_file;
};
#else
// A child that starts writing a result in `folder` and is then killed with SIGKILL, which no
// handler sees.
void leaveAKilledRunsFile(const fs::path& folder) {
    int ready[2];
    ASSERT_EQ(::pipe(ready), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        AtomicOutputFile half(folder, folder / "resultat.ged");
        (void)::write(half.fd(), "0 HEAD\r\n", 8);
        (void)::write(ready[1], "x", 1);
        ::pause();
        ::_exit(0);
    }
    char signal = 0;
    ASSERT_EQ(::read(ready[0], &signal, 1), 1);
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(ready[0]);
    ::close(ready[1]);
}

// Holds the file's lock, as its writer does while it is alive, until it goes.
class HeldAsItsWriterHolds {
public:
    explicit HeldAsItsWriterHolds(const fs::path& path) : m_fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
        if (m_fd >= 0 && ::flock(m_fd, LOCK_EX | LOCK_NB) != 0) {
            release();
        }
    }
    ~HeldAsItsWriterHolds() { release(); }
    HeldAsItsWriterHolds(const HeldAsItsWriterHolds&) = delete;
    HeldAsItsWriterHolds& operator=(const HeldAsItsWriterHolds&) = delete;
    [[nodiscard]] bool holds() const { return m_fd >= 0; }
    void release() {
        if (m_fd >= 0) {
            ::close(m_fd);
            m_fd = -1;
        }
    }

private:
    int m_fd;
};
#endif

TEST(AbandonedTemporaryFiles, AreRemovedByTheNextRunInTheFolder) {
    TemporaryFolder folder;
    leaveAKilledRunsFile(folder.path());
    ASSERT_EQ(entries(folder.path()).size(), 1U);
    ASSERT_TRUE(temporary_files::writerOf(entries(folder.path()).front()));

    writeFile(folder.path() / "source.ged", "0 HEAD\n");
    RunObserver observer;
    const RunResult result =
        runNameSwap(folder.path() / "source.ged", OutputChoice::file(folder.path() / "resultat.ged"), observer);
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"resultat.ged", "source.ged"}));
}

TEST(AbandonedTemporaryFiles, FilesOfLiveWritersAndLookAlikesAreKept) {
    TemporaryFolder folder;
    // A writer that is alive: this very process, with its lock held.
    const AtomicOutputFile ours(folder.path(), folder.path() / "resultat.ged");
    // A writer whose number is gone here but who holds the lock: a process in another PID
    // namespace, or on another machine sharing the folder.
    leaveAKilledRunsFile(folder.path());
    std::string lockedName;
    for (const std::string& name : entries(folder.path())) {
        if (folder.path() / name != ours.temporaryPath()) {
            lockedName = name;
        }
    }
    HeldAsItsWriterHolds locked(folder.path() / lockedName);
    ASSERT_TRUE(locked.holds());
    // Names that only look alike.
    for (const char* name : {".quintolane-1-2.tmp", ".quintolane-x-2-3.tmp", "quintolane-999999-1-1.tmp",
                             ".quintolane-999999-1-1.tmp.bak"}) {
        writeFile(folder.path() / name, "");
    }
    const std::vector<std::string> before = entries(folder.path());

    temporary_files::removeAbandoned(folder.path());

    EXPECT_EQ(entries(folder.path()), before);
    locked.release();
    temporary_files::removeAbandoned(folder.path());
    EXPECT_EQ(entries(folder.path()).size(), before.size() - 1);
}

}  // namespace
