// Where a result goes for each kind of thing an output path can name: a regular file is replaced
// whole through a temporary file renamed over it, what is not a regular file is written in place
// as the shell's "> PATH" would, and what must not be written is refused with the file named.
#include <fcntl.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/SystemErrorText.h"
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
// The reasons in French, as the messages give them whatever the locale.
const std::string kNoSuchFile = systemErrorText(ENOENT);
const std::string kIsAFolder = systemErrorText(EISDIR);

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

// What a row makes before the run: the path the run is given, and what is to be done once the
// run is over (join a reader, undo a mount); or the reason the row cannot be made here.
struct Prepared {
    fs::path target = {};
    std::function<void()> afterTheRun = [] {};
    std::string skipped = {};
};

Prepared at(fs::path target) {
    return {std::move(target)};
}

// A FIFO whose reader, on a thread of its own, must get the result.
Prepared fifoWithAReader(const fs::path& folder) {
    const fs::path fifo = folder / "tube";
    ::mkfifo(fifo.c_str(), 0600);
    auto reader = std::make_shared<Drain>([fifo] { return ::open(fifo.c_str(), O_RDONLY | O_CLOEXEC); });
    return {fifo, [reader, fifo] {
                // A run that never opened the FIFO would leave the reader waiting for a writer.
                const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
                if (writer >= 0) {
                    ::close(writer);
                }
                EXPECT_EQ(reader->join(), kResult);
            }};
}

// The path of an open descriptor of this process, the writing end of a pipe.
Prepared descriptorOfAPipe(const fs::path&) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {{}, [] {}, "no pipe"};
    }
    auto reader = std::make_shared<Drain>([read = ends[0]] { return read; });
    return {"/dev/fd/" + std::to_string(ends[1]), [reader, write = ends[1]] {
                ::close(write);
                EXPECT_EQ(reader->join(), kResult);
            }};
}

// A null device made with mknod on a tmpfs mounted in a mount namespace of this test's own, so
// that nothing of it shows outside; each test runs in a process of its own.
Prepared nullDevice(const fs::path& folder) {
    const fs::path dev = folder / "dev";
    fs::create_directory(dev);
    if (::unshare(CLONE_NEWNS) != 0 || ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) != 0 ||
        ::mount("tmpfs", dev.c_str(), "tmpfs", 0, "mode=0755") != 0) {
        return {{}, [] {}, "no private mount namespace here"};
    }
    if (::mknod((dev / "null").c_str(), S_IFCHR | 0666, ::makedev(1, 3)) != 0) {
        ::umount2(dev.c_str(), MNT_DETACH);
        return {{}, [] {}, "no mknod here"};
    }
    return {dev / "null", [dev] {
                struct stat status {};
                EXPECT_EQ(::lstat((dev / "null").c_str(), &status), 0);
                EXPECT_TRUE(S_ISCHR(status.st_mode)) << "the device was replaced";
                EXPECT_EQ(entries(dev), std::vector<std::string>{"null"});
                ::umount2(dev.c_str(), MNT_DETACH);
            }};
}

// One kind of target: what the test makes before the run, and what must hold afterwards.
// `refusal` is part of the message when the run must fail.
struct TargetCase {
    const char* name;
    std::function<Prepared(const fs::path& folder)> make;
    const char* refusal;
    std::function<void(const fs::path& folder, const fs::path& target)> check;
};

class OutputTargets : public ::testing::TestWithParam<TargetCase> {};

TEST_P(OutputTargets, EndAsTheyMust) {
    TemporaryFolder folder;
    writeFile(folder.path() / "source.ged", kSource);
    const Prepared prepared = GetParam().make(folder.path());
    if (!prepared.skipped.empty()) {
        GTEST_SKIP() << prepared.skipped;
    }
    const fs::path& target = prepared.target;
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
    prepared.afterTheRun();
    GetParam().check(folder.path(), target);
    EXPECT_EQ(readFile(folder.path() / "source.ged"), kSource);
    for (const auto& entry : fs::recursive_directory_iterator(folder.path())) {
        EXPECT_EQ(entry.path().filename().string().rfind(".quintolane-", 0), std::string::npos) << entry.path();
    }
}

void nothingMore(const fs::path&, const fs::path&) {}

INSTANTIATE_TEST_SUITE_P(
    Saving, OutputTargets,
    ::testing::Values(
        TargetCase{"new_file", [](const fs::path& folder) { return at(folder / "resultat.ged"); }, nullptr,
                   [](const fs::path&, const fs::path& target) { EXPECT_EQ(readFile(target), kResult); }},
        TargetCase{"regular_file_replaced_whole",
                   [](const fs::path& folder) {
                       writeFile(folder / "resultat.ged", kOld + kOld + kOld + kOld + kOld);
                       return at(folder / "resultat.ged");
                   },
                   nullptr, [](const fs::path&, const fs::path& target) { EXPECT_EQ(readFile(target), kResult); }},
        TargetCase{"read_only_file_refused",
                   [](const fs::path& folder) {
                       writeFile(folder / "resultat.ged", kOld);
                       fs::permissions(folder / "resultat.ged",
                                       fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read);
                       return at(folder / "resultat.ged");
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
                       return at(folder / "lien.ged");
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
                       return at(folder / "lien.ged");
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
                       return at(folder / "resultat.ged");
                   },
                   nullptr,
                   [](const fs::path& folder, const fs::path& target) {
                       EXPECT_EQ(readFile(target), kResult);
                       EXPECT_EQ(readFile(folder / "autre-nom.ged"), kOld);
                       EXPECT_EQ(fs::hard_link_count(target), 1U);
                   }},
        TargetCase{"missing_folder_refused", [](const fs::path& folder) { return at(folder / "absent" / "x.ged"); },
                   kNoSuchFile.c_str(),
                   [](const fs::path& folder, const fs::path&) {
                       EXPECT_EQ(entries(folder), std::vector<std::string>{"source.ged"});
                   }},
        TargetCase{"folder_refused",
                   [](const fs::path& folder) {
                       fs::create_directory(folder / "dossier");
                       return at(folder / "dossier");
                   },
                   kIsAFolder.c_str(),
                   [](const fs::path&, const fs::path& target) { EXPECT_TRUE(fs::is_empty(target)); }},
        TargetCase{"fifo_with_a_reader_written_in_place", fifoWithAReader, nullptr,
                   [](const fs::path& folder, const fs::path& target) {
                       EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
                       EXPECT_EQ(entries(folder), (std::vector<std::string>{"source.ged", "tube"}));
                   }},
        TargetCase{"open_descriptor_written_through", descriptorOfAPipe, nullptr, nothingMore},
        TargetCase{"null_device_written_not_replaced", nullDevice, nullptr, nothingMore}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
