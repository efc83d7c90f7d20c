// The permission bits a result ends with. A new result gets those of any new file (the umask)
// limited to its source's, so that a private tree never comes out readable by others; a file that
// is replaced keeps its own bits, owner and group.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <string>

#include "core/NameSwapRun.h"
#include "tests/core/FileTestSupport.h"

namespace {

using namespace quintolane;
using filetest::readFile;
using filetest::TemporaryFolder;
using filetest::writeFile;
namespace fs = std::filesystem;

// Sets the process's umask for the time of a test.
class Umask {
public:
    explicit Umask(mode_t mask) : m_saved(::umask(mask)) {}
    ~Umask() { ::umask(m_saved); }
    Umask(const Umask&) = delete;
    Umask& operator=(const Umask&) = delete;

private:
    mode_t m_saved;
};

mode_t modeOf(const fs::path& path) {
    struct stat status {};
    ::lstat(path.c_str(), &status);
    return status.st_mode & 07777;
}

struct PermissionCase {
    const char* name;
    mode_t source;
    mode_t existingTarget;  // 0: no file there yet
    mode_t umask;
    bool stamped;  // the window's and the tool's stamped name rather than -o
    mode_t expected;
    bool fromPipe = false;  // the source's text comes through a pipe (whose own bits are 0600)
};

class ResultPermissions : public ::testing::TestWithParam<PermissionCase> {};

TEST_P(ResultPermissions, AreNeverWiderThanTheyShouldBe) {
    const PermissionCase& row = GetParam();
    TemporaryFolder folder;
    const fs::path source = folder.path() / "source.ged";
    const fs::path target = folder.path() / "resultat.ged";
    writeFile(source, "0 HEAD\n0 TRLR\n");
    ::chmod(source.c_str(), row.source);
    if (row.existingTarget != 0) {
        writeFile(target, "an older result\n");
        ::chmod(target.c_str(), row.existingTarget);
    }
    const Umask mask(row.umask);
    RunObserver observer;
    int ends[2] = {-1, -1};
    if (row.fromPipe) {
        ASSERT_EQ(::pipe(ends), 0);
        ASSERT_EQ(::write(ends[1], "0 HEAD\n0 TRLR\n", 14), 14);
        ::close(ends[1]);
    }
    const RunResult result =
        runNameSwap(row.fromPipe ? fs::path("/dev/fd/" + std::to_string(ends[0])) : source,
                    row.stamped ? OutputChoice::stampedIn(folder.path()) : OutputChoice::file(target), observer);
    if (row.fromPipe) {
        ::close(ends[0]);
    }
    EXPECT_EQ(modeOf(result.savedPath), row.expected) << std::oct << modeOf(result.savedPath);
    EXPECT_EQ(readFile(result.savedPath), "0 HEAD\r\n0 TRLR\r\n");
}

INSTANTIATE_TEST_SUITE_P(
    Saving, ResultPermissions,
    ::testing::Values(PermissionCase{"private_source_gives_a_private_result", 0600, 0, 022, false, 0600},
                      PermissionCase{"readable_source_gives_what_the_umask_allows", 0644, 0, 022, false, 0644},
                      PermissionCase{"umask_narrows_further", 0644, 0, 077, false, 0600},
                      PermissionCase{"group_bits_follow_the_source", 0640, 0, 002, false, 0640},
                      PermissionCase{"execute_bits_never_come", 0755, 0, 022, false, 0644},
                      PermissionCase{"stamped_result_of_a_private_source", 0600, 0, 022, true, 0600},
                      PermissionCase{"replaced_private_file_stays_private", 0644, 0600, 022, false, 0600},
                      PermissionCase{"replaced_readable_file_stays_readable", 0600, 0644, 022, false, 0644},
                      PermissionCase{"replaced_file_keeps_bits_the_umask_would_take", 0666, 0664, 077, false, 0664},
                      PermissionCase{"pipe_gives_what_the_umask_allows", 0, 0, 022, false, 0644, true},
                      PermissionCase{"pipe_under_a_strict_umask", 0, 0, 077, true, 0600, true}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(ResultOwner, ReplacedFileKeepsItsOwnerAndGroup) {
    if (::geteuid() != 0) {
        GTEST_SKIP() << "only root may give a file to another user";
    }
    TemporaryFolder folder;
    const fs::path source = folder.path() / "source.ged";
    const fs::path target = folder.path() / "resultat.ged";
    writeFile(source, "0 HEAD\n");
    writeFile(target, "an older result\n");
    ASSERT_EQ(::chown(target.c_str(), 1234, 5678), 0);
    ::chmod(target.c_str(), 0640);
    RunObserver observer;
    (void)runNameSwap(source, OutputChoice::file(target), observer);
    struct stat status {};
    ASSERT_EQ(::stat(target.c_str(), &status), 0);
    EXPECT_EQ(status.st_uid, 1234U);
    EXPECT_EQ(status.st_gid, 5678U);
    EXPECT_EQ(status.st_mode & 07777, 0640U);
}

}  // namespace
