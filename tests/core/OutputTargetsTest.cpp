// Where a result goes for each kind of thing an output path can name: a regular file is replaced
// whole through a temporary file renamed over it, what is not a regular file is written in place
// as the shell's "> PATH" would, and what must not be written is refused with the file named.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "tests/core/FileTestSupport.h"

namespace {

using namespace quintolane;
using filetest::entries;
using filetest::readFile;
using filetest::TemporaryFolder;
using filetest::writeFile;
namespace fs = std::filesystem;

const std::string kSource = "0 HEAD\n1 NAME Jean /Dupont/\n2 GIVN Jean\n0 TRLR\n";
const std::string kResult = "0 HEAD\r\n1 NAME Jean /Dupont/\r\n2 GIVN Dupont\r\n0 TRLR\r\n";
const std::string kOld = "an older file\n";

bool isLink(const fs::path& path) {
    return fs::is_symlink(fs::symlink_status(path));
}

// Reads whatever comes out of a descriptor until its end, on a thread of its own.
class Drain {
public:
    explicit Drain(std::function<int()> open)
        : m_thread([this, open] {
              const int fd = open();
              char buffer[4096];
              for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) {
                  m_bytes.append(buffer, static_cast<std::size_t>(got));
              }
              ::close(fd);
          }) {}
    ~Drain() { join(); }
    Drain(const Drain&) = delete;
    Drain& operator=(const Drain&) = delete;
    const std::string& join() {
        if (m_thread.joinable()) {
            m_thread.join();
        }
        return m_bytes;
    }

private:
    std::string m_bytes;
    std::thread m_thread;
};

// One kind of target: what the test makes in the folder before the run, the path the run is
// given, and what must hold afterwards. `refusal` is part of the message when the run must fail.
struct TargetCase {
    const char* name;
    std::function<fs::path(const fs::path& folder)> make;
    const char* refusal;
    std::function<void(const fs::path& folder, const fs::path& target)> check;
};

class OutputTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OutputTargets, EndAsTheyMust) {
    TemporaryFolder folder;
    writeFile(folder.path() / "source.ged", kSource);
    const fs::path target = GetParam().make(folder.path());
    RunObserver observer;
    try {
        const RunResult result = runNameSwap(folder.path() / "source.ged", OutputChoice::file(target), observer);
        EXPECT_EQ(GetParam().refusal, nullptr) << "the run was not refused";
        EXPECT_EQ(result.savedPath, target);
    } catch (const QuintolaneError& error) {
        ASSERT_NE(GetParam().refusal, nullptr) << error.what();
        EXPECT_NE(std::string(error.what()).find(GetParam().refusal), std::string::npos) << error.what();
        EXPECT_NE(std::string(error.what()).find(target.filename().string()), std::string::npos) << error.what();
    }
    GetParam().check(folder.path(), target);
    EXPECT_EQ(readFile(folder.path() / "source.ged"), kSource);
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".quintolane-", 0), std::string::npos) << entry.path();
    }
}

INSTANTIATE_TEST_SUITE_P(
    Saving, OutputTargets,
    ::testing::Values(
        TargetCase{"new_file", [](const fs::path& folder) { return folder / "resultat.ged"; }, nullptr,
                   [](const fs::path&, const fs::path& target) { EXPECT_EQ(readFile(target), kResult); }},
        TargetCase{"regular_file_replaced_whole",
                   [](const fs::path& folder) {
                       writeFile(folder / "resultat.ged", kOld + kOld + kOld + kOld + kOld);
                       return folder / "resultat.ged";
                   },
                   nullptr, [](const fs::path&, const fs::path& target) { EXPECT_EQ(readFile(target), kResult); }},
        TargetCase{"read_only_file_refused",
                   [](const fs::path& folder) {
                       writeFile(folder / "resultat.ged", kOld);
                       fs::permissions(folder / "resultat.ged",
                                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                       return folder / "resultat.ged";
                   },
                   "protégé en écriture",
                   [](const fs::path& folder, const fs::path& target) {
                       EXPECT_EQ(readFile(target), kOld);
                       EXPECT_EQ(fs::status(target).permissions() & fs::perms::all, fs::perms(0444));
                       EXPECT_EQ(entries(folder), (std::vector<std::string>{"resultat.ged", "source.ged"}));
                   }},
        TargetCase{"symbolic_link_followed_to_another_folder",
                   [](const fs::path& folder) {
                       fs::create_directory(folder / "ailleurs");
                       writeFile(folder / "ailleurs" / "cible.ged", kOld);
                       fs::create_symlink("ailleurs/cible.ged", folder / "lien.ged");
                       return folder / "lien.ged";
                   },
                   nullptr,
                   [](const fs::path& folder, const fs::path& target) {
                       EXPECT_TRUE(isLink(target));
                       EXPECT_EQ(fs::read_symlink(target), "ailleurs/cible.ged");
                       EXPECT_EQ(readFile(folder / "ailleurs" / "cible.ged"), kResult);
                   }},
        TargetCase{"dangling_symbolic_link_creates_its_target",
                   [](const fs::path& folder) {
                       fs::create_symlink("nouveau.ged", folder / "lien.ged");
                       return folder / "lien.ged";
                   },
                   nullptr,
                   [](const fs::path& folder, const fs::path& target) {
                       EXPECT_TRUE(isLink(target));
                       EXPECT_EQ(readFile(folder / "nouveau.ged"), kResult);
                   }},
        TargetCase{"hard_link_broken",
                   [](const fs::path& folder) {
                       writeFile(folder / "resultat.ged", kOld);
                       fs::create_hard_link(folder / "resultat.ged", folder / "autre-nom.ged");
                       return folder / "resultat.ged";
                   },
                   nullptr,
                   [](const fs::path& folder, const fs::path& target) {
                       EXPECT_EQ(readFile(target), kResult);
                       EXPECT_EQ(readFile(folder / "autre-nom.ged"), kOld);
                       EXPECT_EQ(fs::hard_link_count(target), 1U);
                   }},
        TargetCase{"missing_folder_refused", [](const fs::path& folder) { return folder / "absent" / "x.ged"; },
                   "No such file",
                   [](const fs::path& folder, const fs::path&) {
                       EXPECT_EQ(entries(folder), std::vector<std::string>{"source.ged"});
                   }},
        TargetCase{"folder_refused",
                   [](const fs::path& folder) {
                       fs::create_directory(folder / "dossier");
                       return folder / "dossier";
                   },
                   "Is a directory",
                   [](const fs::path&, const fs::path& target) { EXPECT_TRUE(fs::is_empty(target)); }}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// Targets written in place need a reader or a device, which the table above cannot hold.

TEST(OutputTargetsInPlace, FifoWithAReaderGetsTheResultAndStaysAFifo) {
    TemporaryFolder folder;
    writeFile(folder.path() / "source.ged", kSource);
    const fs::path fifo = folder.path() / "tube";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Drain reader([&] { return ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC); });
    RunObserver observer;
    (void)runNameSwap(folder.path() / "source.ged", OutputChoice::file(fifo), observer);
    EXPECT_EQ(reader.join(), kResult);
    EXPECT_TRUE(fs::is_fifo(fs::symlink_status(fifo)));
    EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"source.ged", "tube"}));
}

TEST(OutputTargetsInPlace, PathOfAnOpenDescriptorWritesThroughIt) {
    TemporaryFolder folder;
    writeFile(folder.path() / "source.ged", kSource);
    int ends[2];
    ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
    Drain reader([&] { return ends[0]; });
    RunObserver observer;
    for (const std::string prefix : {"/dev/fd/", "/proc/self/fd/"}) {
        (void)runNameSwap(folder.path() / "source.ged", OutputChoice::file(prefix + std::to_string(ends[1])), observer);
    }
    ::close(ends[1]);
    EXPECT_EQ(reader.join(), kResult + kResult);
}

// Runs `body` in a child process with a mount namespace of its own, a tmpfs at `folder` and a
// null device made there with mknod; returns the child's exit code, 77 when the system does not
// allow all that (not root, no namespaces).
int withNullDeviceIn(const fs::path& folder, const std::function<int(const fs::path& device)>& body) {
    const pid_t child = ::fork();
    if (child == 0) {
        if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
            ::mount("tmpfs", folder.c_str(), "tmpfs", 0, "mode=0755") != 0 ||
            ::mknod((folder / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
            ::_exit(77);
        }
        ::_exit(body(folder / "null"));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

TEST(OutputTargetsInPlace, CharacterDeviceIsWrittenNotReplaced) {
    TemporaryFolder folder;
    writeFile(folder.path() / "source.ged", kSource);
    fs::create_directory(folder.path() / "dev");
    const int code = withNullDeviceIn(folder.path() / "dev", [&](const fs::path& device) {
        RunObserver observer;
        try {
            (void)runNameSwap(folder.path() / "source.ged", OutputChoice::file(device), observer);
        } catch (const QuintolaneError&) {
            return 1;
        }
        struct stat status {};
        if (::lstat(device.c_str(), &status) != 0 || !S_ISCHR(status.st_mode)) {
            return 2;  // replaced by a regular file
        }
        return entries(device.parent_path()) == std::vector<std::string>{"null"} ? 0 : 3;
    });
    if (code == 77) {
        GTEST_SKIP() << "no private mount namespace or mknod here";
    }
    EXPECT_EQ(code, 0) << "1: the run failed, 2: the device was replaced, 3: a file was left beside it";
}

}  // namespace
