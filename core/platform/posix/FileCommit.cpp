#include "core/platform/FileCommit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace quintolane::platform {

int createNewFile(const std::filesystem::path& path, mode_t mode, bool readable, bool& nameTaken) noexcept {
    const int access = readable ? O_RDWR : O_WRONLY;
    const int fd = ::open(path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
    nameTaken = fd < 0 && errno == EEXIST;
    return fd;
}

void markAsBeingWritten(int fd) noexcept {
    (void)::flock(fd, LOCK_EX | LOCK_NB);
}

bool takeAttributesOf(int fd, const FileStatus& existing, bool& replaceKeepsThem) noexcept {
    replaceKeepsThem = false;  // the rename keeps what the file has now
    // The owner first: giving a file to another owner clears its set-user-ID bit. A user may give
    // a file of their own to a group they are in, and nothing more.
    if (::fchown(fd, existing.owner, existing.group) != 0) {
        return false;  // the file keeps its private new-file bits
    }
    // On failure the new-file bits stay, which are never wider than what the umask allows.
    (void)::fchmod(fd, existing.permissions);
    return true;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to, bool) noexcept {
    return ::rename(from.c_str(), to.c_str()) == 0;
}

Claim moveUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) noexcept {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) {
        return Claim::Done;
    }
    if (errno == EEXIST) {
        return Claim::Taken;
    }
    if (errno != EINVAL && errno != ENOSYS) {
        return Claim::Failed;
    }
    // The file system cannot rename without replacing: a hard link claims the name just as
    // surely, and fails if it is taken.
    if (::link(from.c_str(), to.c_str()) != 0) {
        return errno == EEXIST ? Claim::Taken : Claim::Failed;
    }
    ::unlink(from.c_str());
    return Claim::Done;
}

bool syncFolder(const std::filesystem::path& folder) noexcept {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) {
        return true;
    }
    // Some file systems cannot sync a folder (EINVAL); there is nothing more to be done there.
    const bool synced = ::fsync(fd) == 0 || errno == EINVAL;
    const int error = errno;
    ::close(fd);
    errno = error;
    return synced;
}

void removeFile(const std::filesystem::path& path) noexcept {
    ::unlink(path.c_str());
}

}  // namespace quintolane::platform
