// Where a result goes for each kind of thing an output path can name: a regular file is replaced
// whole through a temporary file renamed over it, what is not a regular file is written in place
// as the shell's "> PATH" would (cmd.exe's on Windows), and what must not be written is refused
// with the file named.
#ifndef _WIN32
#include <fcntl.h>
#include <grp.h>
#include <sched.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <functional>
#include <memory>
#include <optional>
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

// What is said of a path that leads nowhere: the French reason on POSIX; on Windows, the
// system's own words, in the user's language, after the program's.
#ifdef _WIN32
const std::string kNothingThere = "Impossible de créer le fichier";
#else
const std::string kNothingThere = kNoSuchFile;
#endif

#ifndef _WIN32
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

#endif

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

#ifndef _WIN32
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
#endif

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

#ifndef _WIN32
void nothingMore(const fs::path&, const fs::path&) {}
#endif

const std::vector<TargetCase> kTargetCases = {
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
#ifndef _WIN32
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
#endif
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
               kNothingThere.c_str(),
               [](const fs::path& folder, const fs::path&) {
                   EXPECT_EQ(entries(folder), std::vector<std::string>{"source.ged"});
               }},
    TargetCase{"folder_refused",
               [](const fs::path& folder) {
                   fs::create_directory(folder / "dossier");
                   return at(folder / "dossier");
               },
               kIsAFolder.c_str(), [](const fs::path&, const fs::path& target) { EXPECT_TRUE(fs::is_empty(target)); }},
#ifdef _WIN32
    // A volume opened as a file is a disk.
    TargetCase{"volume_refused", [](const fs::path&) { return at("\\\\.\\C:"); }, "est un disque",
               [](const fs::path& folder, const fs::path&) {
                   EXPECT_EQ(entries(folder), std::vector<std::string>{"source.ged"});
               }},
    // As cmd.exe's "> NUL".
    TargetCase{"null_device_written_in_place", [](const fs::path&) { return at("NUL"); }, nullptr,
               [](const fs::path& folder, const fs::path&) {
                   EXPECT_EQ(entries(folder), std::vector<std::string>{"source.ged"});
               }}
#else
    TargetCase{"fifo_with_a_reader_written_in_place", fifoWithAReader, nullptr,
               [](const fs::path& folder, const fs::path& target) {
                   EXPECT_TRUE(fs::is_fifo(fs::symlink_status(target)));
                   EXPECT_EQ(entries(folder), (std::vector<std::string>{"source.ged", "tube"}));
               }},
    TargetCase{"open_descriptor_written_through", descriptorOfAPipe, nullptr, nothingMore},
    TargetCase{"null_device_written_not_replaced", nullDevice, nullptr, nothingMore}
#endif
};

INSTANTIATE_TEST_SUITE_P(Saving, OutputTargets, ::testing::ValuesIn(kTargetCases),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#ifndef _WIN32
// An existing file that an ordinary user may write but cannot replace whole as it was, because a
// new file cannot be given its owner and group or cannot be made in its folder, is written in place,
// as "> PATH" would: it keeps its owner, group, bits and inode, no hidden file stays behind, and a
// failure before the copy leaves it as it was. The runs are made by a child process as an ordinary
// user, since root ignores modes and may give files away.
struct InPlaceCase {
    const char* name;
    bool needsRoot;  // the row makes files of another user, or of a group the user is not in
    // Makes `folder`/dossier/resultat.ged, the file that the user (`user`, `group`) writes.
    std::function<void(const fs::path& folder, uid_t user, gid_t group)> make;
    std::optional<InPlaceReason> reason;  // nothing: the run fails, before the copy
    rlim_t fileSizeLimit;                 // 0: none
};

class InPlaceFallback : public ::testing::TestWithParam<InPlaceCase> {};

struct stat statusOf(const fs::path& path) {
    struct stat status {};
    ::stat(path.c_str(), &status);
    return status;
}

// Runs the name swap from `source` into `target` in a child process as `user`, with its own
// temporary folder; what the child saw, as a letter (O, N: written in place for either reason;
// R: replaced whole) or as "E" and the error's message.
std::string runAs(uid_t user, gid_t group, const fs::path& source, const fs::path& target,
                  const fs::path& temporaryFolder, rlim_t fileSizeLimit) {
    int told[2];
    if (::pipe2(told, O_CLOEXEC) != 0) {
        return "no pipe";
    }
    const pid_t child = ::fork();
    if (child == 0) {
        ::close(told[0]);
        const auto say = [&](const std::string& what) {
            (void)!::write(told[1], what.data(), what.size());
            ::_exit(0);
        };
        if (::geteuid() == 0 && (::setgroups(0, nullptr) != 0 || ::setresgid(group, group, group) != 0 ||
                                 ::setresuid(user, user, user) != 0)) {
            say("cannot become the user");
        }
        ::setenv("TMPDIR", temporaryFolder.c_str(), 1);
        ::umask(022);
        if (fileSizeLimit != 0) {
            std::signal(SIGXFSZ, SIG_IGN);
            const rlimit limit{fileSizeLimit, fileSizeLimit};
            ::setrlimit(RLIMIT_FSIZE, &limit);
        }
        try {
            RunObserver observer;
            const RunResult result = runNameSwap(source, OutputChoice::file(target), observer);
            say(!result.writtenInPlace ? "R" : *result.writtenInPlace == InPlaceReason::OwnerOrGroup ? "O" : "N");
        } catch (const QuintolaneError& error) {
            say(std::string("E") + error.what());
        }
    }
    ::close(told[1]);
    std::string seen;
    char buffer[512];
    for (ssize_t got; (got = ::read(told[0], buffer, sizeof buffer)) > 0;) {
        seen.append(buffer, static_cast<std::size_t>(got));
    }
    ::close(told[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    return seen;
}

TEST_P(InPlaceFallback, KeepsTheFileAsItWasButItsContent) {
    const bool root = ::geteuid() == 0;
    if (GetParam().needsRoot && !root) {
        GTEST_SKIP() << "only root can make another user's file";
    }
    const uid_t user = root ? 65534 : ::getuid();
    const gid_t group = root ? 65534 : ::getgid();
    TemporaryFolder folder;
    fs::permissions(folder.path(), fs::perms(0755));
    const fs::path source = folder.path() / "source.ged";
    std::string bytes;
    for (int copies = GetParam().fileSizeLimit != 0 ? 20000 : 1; copies > 0; --copies) {
        bytes += kSource;
    }
    writeFile(source, bytes);
    fs::permissions(source, fs::perms(0644));
    const fs::path temporaryFolder = folder.path() / "tmp";
    fs::create_directory(temporaryFolder);
    ASSERT_EQ(::chown(temporaryFolder.c_str(), user, group), 0);
    fs::permissions(temporaryFolder, fs::perms(0700));
    fs::create_directory(folder.path() / "dossier");
    const fs::path target = folder.path() / "dossier" / "resultat.ged";
    GetParam().make(folder.path(), user, group);
    const struct stat before = statusOf(target);

    const std::string seen = runAs(user, group, source, target, temporaryFolder, GetParam().fileSizeLimit);

    if (GetParam().reason) {
        EXPECT_EQ(seen, *GetParam().reason == InPlaceReason::OwnerOrGroup ? "O" : "N");
        EXPECT_EQ(readFile(target), kResult);
    } else {
        EXPECT_EQ(seen.rfind("EImpossible d'écrire le fichier « " + target.string() + " » : ", 0), 0U) << seen;
        EXPECT_EQ(readFile(target), kOld);
    }
    const struct stat after = statusOf(target);
    EXPECT_EQ(after.st_ino, before.st_ino);
    EXPECT_EQ(after.st_uid, before.st_uid);
    EXPECT_EQ(after.st_gid, before.st_gid);
    EXPECT_EQ(after.st_mode, before.st_mode);
    EXPECT_EQ(entries(folder.path() / "dossier"), std::vector<std::string>{"resultat.ged"});
    EXPECT_TRUE(fs::is_empty(temporaryFolder));
}

// The file and its folder, owned and with modes as given.
void makeTarget(const fs::path& folder, uid_t folderOwner, mode_t folderMode, uid_t fileOwner, gid_t fileGroup,
                mode_t fileMode) {
    const fs::path target = folder / "dossier" / "resultat.ged";
    writeFile(target, kOld);
    ASSERT_EQ(::chown(target.c_str(), fileOwner, fileGroup), 0);
    ASSERT_EQ(::chmod(target.c_str(), fileMode), 0);
    if (::geteuid() == 0) {
        ASSERT_EQ(::chown((folder / "dossier").c_str(), folderOwner, static_cast<gid_t>(-1)), 0);
    }
    ASSERT_EQ(::chmod((folder / "dossier").c_str(), folderMode), 0);
}

INSTANTIATE_TEST_SUITE_P(Saving, InPlaceFallback,
                         ::testing::Values(InPlaceCase{"another_users_writable_file_in_a_shared_folder", true,
                                                       [](const fs::path& folder, uid_t, gid_t) {
                                                           makeTarget(folder, 0, 01777, 4242, 4242, 0666);
                                                       },
                                                       InPlaceReason::OwnerOrGroup, 0},
                                           InPlaceCase{"own_file_of_a_group_the_user_is_not_in", true,
                                                       [](const fs::path& folder, uid_t user, gid_t) {
                                                           makeTarget(folder, user, 0755, user, 4243, 0664);
                                                       },
                                                       InPlaceReason::OwnerOrGroup, 0},
                                           InPlaceCase{"own_file_in_a_folder_the_user_cannot_write", false,
                                                       [](const fs::path& folder, uid_t user, gid_t group) {
                                                           makeTarget(folder, user, 0555, user, group, 0644);
                                                       },
                                                       InPlaceReason::NoTemporaryBeside, 0},
                                           InPlaceCase{"failure_before_the_copy_leaves_the_file_untouched", false,
                                                       [](const fs::path& folder, uid_t user, gid_t group) {
                                                           makeTarget(folder, user, 0555, user, group, 0644);
                                                       },
                                                       std::nullopt, 64 << 10}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });
#endif

}  // namespace
