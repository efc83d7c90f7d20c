/*
 * Reads and writes whole blocks through calls that may each move less than asked. The loops go on
 * from the bytes already moved and retry after a signal, so a short count from a full read means
 * the end of the file. Errors come back as -1 or false, with errno set by the failing call.
 */
#include "core/platform/PlacedFileAccess.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <optional>

namespace quintolane::file_access {

namespace {
// Larger requests are cut short by the system anyway.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

// Reads `count` bytes at `offset`, or from the file's position without one, fewer only at the end.
std::int64_t readUntilFullOrEnd(int fd, void* bytes, std::size_t count, std::optional<std::uint64_t> offset) noexcept {
    auto* into = static_cast<char*>(bytes);
    std::size_t filled = 0;
    while (filled < count) {
        const std::size_t piece = std::min(count - filled, kLargestCall);
        // pread() leaves the file's position alone, while read() moves it. If 60 of 100 bytes
        // arrive, the next call asks for 40 at offset + 60.
        const ssize_t got = offset ? ::pread(fd, into + filled, piece, static_cast<off_t>(*offset + filled))
                                   : ::read(fd, into + filled, piece);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Bytes read before the error are not reported, though they are already in the buffer.
            return -1;
        }
        if (got == 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    return static_cast<std::int64_t>(filled);
}

}  // namespace

std::int64_t readAt(int fd, void* bytes, std::size_t count, std::uint64_t offset) noexcept {
    return readUntilFullOrEnd(fd, bytes, count, offset);
}

std::int64_t readFully(int fd, void* bytes, std::size_t count) noexcept {
    return readUntilFullOrEnd(fd, bytes, count, std::nullopt);
}

// Returns after one successful read, even a short one, so that a pipe's data is handed on as it
// comes; 0 means the end.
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
        // kAtPosition is a marker, not an offset: it selects write(), which also suits outputs
        // that cannot seek.
        const ssize_t written = offset == kAtPosition
                                    ? ::write(fd, from + done, piece)
                                    : ::pwrite(fd, from + done, piece, static_cast<off_t>(offset + done));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            // Part of the block may already be written by now.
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
