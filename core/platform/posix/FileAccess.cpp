/*
 * Wraps the POSIX calls on descriptors, leaving errno as the reason when one fails. readSome and
 * writeSome may move fewer bytes than asked, so a caller that needs them all has to call again for
 * the rest.
 */
#include "core/platform/FileAccess.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>

namespace quintolane::platform {

int openForReading(const std::filesystem::path& path) noexcept {
    return ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
}

std::size_t readStartOf(const std::filesystem::path& path, char* into, std::size_t count) noexcept {
    // A file of its own: /dev/stdin is opened anew.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return 0;
    }
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(fd, into + filled, count - filled);
        // An error, EINTR included, ends the loop just as the end of the file does, so a short
        // count does not tell which of them happened.
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return filled;
}

int duplicateDescriptor(int fd) noexcept {
    // Above the standard descriptors, so that it never stands in for a closed one.
    return ::fcntl(fd, F_DUPFD_CLOEXEC, 3);
}

bool standsAtStart(int fd) noexcept {
    // A pipe or a socket has no position: lseek gives -1 there, and the answer is false.
    return ::lseek(fd, 0, SEEK_CUR) == 0;
}

std::int64_t readSome(int fd, char* into, std::size_t count) noexcept {
    for (;;) {
        const ssize_t got = ::read(fd, into, count);
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

std::int64_t writeSome(int fd, const char* bytes, std::size_t count) noexcept {
    for (;;) {
        const ssize_t written = ::write(fd, bytes, count);
        if (written >= 0 || errno != EINTR) {
            return written;
        }
    }
}

bool syncToDisk(int fd) noexcept {
    return ::fsync(fd) == 0;
}

bool closeDescriptor(int fd) noexcept {
    return ::close(fd) == 0;
}

}  // namespace quintolane::platform
