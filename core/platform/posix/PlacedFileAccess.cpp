#include "core/platform/PlacedFileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

namespace quintolane::file_access {

namespace {
// Larger requests are cut short by the system anyway.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;
}  // namespace

std::int64_t readAt(int fd, void* bytes, std::size_t count, std::uint64_t offset) noexcept {
    auto* into = static_cast<char*>(bytes);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got =
            ::pread(fd, into + filled, std::min(count - filled, kLargestCall), static_cast<off_t>(offset + filled));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

std::int64_t readFully(int fd, void* bytes, std::size_t count) noexcept {
    auto* into = static_cast<char*>(bytes);
    std::size_t filled = 0;
    while (filled < count) {
        const ssize_t got = ::read(fd, into + filled, std::min(count - filled, kLargestCall));
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

std::int64_t readSome(int fd, void* bytes, std::size_t count) noexcept {
    for (;;) {
        const ssize_t got = ::read(fd, bytes, std::min(count, kLargestCall));
        if (got >= 0 || errno != EINTR) {
            return got;
        }
    }
}

bool writeAll(int fd, const void* bytes, std::size_t count, std::uint64_t offset) noexcept {
    const auto* from = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        const std::size_t piece = std::min(count - done, kLargestCall);
        const ssize_t written = offset == kAtPosition
                                    ? ::write(fd, from + done, piece)
                                    : ::pwrite(fd, from + done, piece, static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            return false;
        }
        done += static_cast<std::size_t>(written);
    }
    return true;
}

std::int64_t sizeOf(int fd) noexcept {
    struct stat status {};
    if (::fstat(fd, &status) != 0) {
        return -1;
    }
    return status.st_size;
}

}  // namespace quintolane::file_access
