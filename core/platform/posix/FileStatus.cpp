/*
 * Turns what fstat or stat reports into a FileStatus, both going through the same conversion. On
 * failure the caller's status is left as it was, and errno holds the reason.
 */
#include "core/platform/FileStatus.h"

#include <sys/stat.h>

namespace quintolane::platform {

namespace {

FileKind kindOf(mode_t mode) noexcept {
    if (S_ISREG(mode)) {
        return FileKind::Regular;
    }
    if (S_ISDIR(mode)) {
        return FileKind::Folder;
    }
    if (S_ISFIFO(mode)) {
        return FileKind::Pipe;
    }
    if (S_ISCHR(mode)) {
        return FileKind::CharacterDevice;
    }
    if (S_ISBLK(mode)) {
        return FileKind::BlockDevice;
    }
    if (S_ISSOCK(mode)) {
        return FileKind::Socket;
    }
    return FileKind::Other;
}

FileStatus statusFrom(const struct stat& raw) noexcept {
    FileStatus status;
    status.kind = kindOf(raw.st_mode);
    // st_size is signed: a negative value would become a huge number once cast, so it counts as 0.
    status.size = raw.st_size > 0 ? static_cast<std::uint64_t>(raw.st_size) : 0;
    status.modifiedSeconds = raw.st_mtim.tv_sec;
    status.modifiedNanoseconds = raw.st_mtim.tv_nsec;
    status.identity = {static_cast<std::uint64_t>(raw.st_dev), static_cast<std::uint64_t>(raw.st_ino)};
    // Drops the bits of the file's type: 0100644, a regular file, leaves 0644.
    status.permissions = raw.st_mode & 07777;
    status.owner = raw.st_uid;
    status.group = raw.st_gid;
    return status;
}

}  // namespace

bool statusOf(int fd, FileStatus& status) noexcept {
    struct stat raw {};
    if (::fstat(fd, &raw) != 0) {
        return false;
    }
    status = statusFrom(raw);
    return true;
}

bool statusOfPath(const std::filesystem::path& path, FileStatus& status) noexcept {
    struct stat raw {};
    // A symbolic link whose target is missing fails here with ENOENT, although the link itself
    // exists.
    if (::stat(path.c_str(), &raw) != 0) {
        return false;
    }
    status = statusFrom(raw);
    return true;
}

}  // namespace quintolane::platform
