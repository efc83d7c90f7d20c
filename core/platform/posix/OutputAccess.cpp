/*
 * Tells whether an output may be replaced, and opens existing outputs for writing without creating
 * or truncating them. Descriptors are close-on-exec, and a failure gives -1 with the reason in
 * errno.
 */
#include "core/platform/OutputAccess.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quintolane::platform {

namespace {

// A Unix socket is not opened but connected to.
int connectTo(const std::filesystem::path& path) noexcept {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    // The terminating zero must fit too: with the 108 bytes Linux gives sun_path, 107 pass and 108
    // are refused.
    if (path.native().size() >= sizeof(address.sun_path)) {
        errno = ENAMETOOLONG;
        return -1;
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0) {
        return -1;
    }
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        // close() may overwrite errno, so connect()'s reason is kept across it.
        const int error = errno;
        ::close(fd);
        errno = error;
        return -1;
    }
    return fd;
}

}  // namespace

WriteAccess mayReplace(const std::filesystem::path& path, const FileStatus& status) noexcept {
    // AT_EACCESS checks the effective user, as open() does. Other errors, such as ENOENT or EROFS,
    // give Failed.
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        return errno == EACCES || errno == EPERM ? WriteAccess::ReadOnly : WriteAccess::Failed;
    }
    // Root passes the check above even on a 0444 file, so the write bits are looked at as well.
    return (status.permissions & 0222) == 0 ? WriteAccess::ReadOnly : WriteAccess::Allowed;
}

int openInPlace(const std::filesystem::path& path, const FileStatus& status) noexcept {
    if (status.kind == FileKind::Socket) {
        return connectTo(path);
    }
    return ::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC);
}

int openToWriteOver(const std::filesystem::path& path) noexcept {
    return ::open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY);
}

}  // namespace quintolane::platform
