/*
 * Reads, writes and measures files through the handles behind descriptors, either at a given
 * offset or from the file's own position. Requests are cut into calls that fit Windows' 32-bit
 * counts, and the full reads and writes loop until done. A failure returns -1 or false with both
 * errno and the Windows last error set, so callers may consult either.
 */
#include "core/platform/PlacedFileAccess.h"

#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <optional>

#include "core/platform/windows/Handles.h"
#include "core/platform/windows/WindowsErrors.h"

namespace quintolane::file_access {

namespace {

// ReadFile() and WriteFile() count in 32 bits.
constexpr std::size_t kLargestCall = std::size_t{1} << 30;

// errno for the reason the system left, which stays the last error.
void setErrnoFromLastError() noexcept {
    const DWORD code = ::GetLastError();
    const int nearest = platform::nearestErrno(code);
    // A sharing violation becomes EACCES; an invalid handle has no near value and becomes EIO.
    errno = nearest != 0 ? nearest : EIO;
    ::SetLastError(code);
}

// Splits the offset into its 32-bit halves: 0x100000005 gives Offset 5 and OffsetHigh 1.
OVERLAPPED placeAt(std::uint64_t offset) noexcept {
    OVERLAPPED place{};
    place.Offset = static_cast<DWORD>(offset);
    place.OffsetHigh = static_cast<DWORD>(offset >> 32);
    return place;
}

// Reads `count` bytes at `offset`, or from the file's position without one, fewer only at the end.
std::int64_t readUntilFullOrEnd(int fd, void* bytes, std::size_t count, std::optional<std::uint64_t> offset) noexcept {
    const HANDLE file = platform::handleOf(fd);
    auto* into = static_cast<char*>(bytes);
    std::size_t filled = 0;
    while (filled < count && file != INVALID_HANDLE_VALUE) {
        // The place is built anew each turn, past the bytes already read. For 2.5 GiB the calls
        // ask for 1 GiB, 1 GiB and 512 MiB if each is filled.
        OVERLAPPED place = placeAt(offset.value_or(0) + filled);
        DWORD got = 0;
        if (!::ReadFile(file, into + filled, static_cast<DWORD>(std::min(count - filled, kLargestCall)), &got,
                        offset ? &place : nullptr)) {
            const DWORD error = ::GetLastError();
            // A read from the position also ends when the writing end of a pipe was closed.
            if (error == ERROR_HANDLE_EOF || (!offset && error == ERROR_BROKEN_PIPE)) {
                break;
            }
            setErrnoFromLastError();
            return -1;
        }
        // At the end of a file, a read from the position succeeds with zero bytes instead of
        // failing.
        if (got == 0) {
            break;
        }
        filled += got;
    }
    // Checked outside the loop so that a bad descriptor fails even when count is 0.
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return -1;
    }
    return static_cast<std::int64_t>(filled);
}

}  // namespace

// Unlike POSIX pread, a placed read on a synchronous handle also moves the file position, which
// matters if readFully or readSome follows on the same file.
std::int64_t readAt(int fd, void* bytes, std::size_t count, std::uint64_t offset) noexcept {
    return readUntilFullOrEnd(fd, bytes, count, offset);
}

std::int64_t readFully(int fd, void* bytes, std::size_t count) noexcept {
    return readUntilFullOrEnd(fd, bytes, count, std::nullopt);
}

// Makes a single call, so a pipe or console can hand over what it has without waiting for count
// bytes. A short result is therefore not the end; 0 is, when count is not 0.
std::int64_t readSome(int fd, void* bytes, std::size_t count) noexcept {
    const HANDLE file = platform::handleOf(fd);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return -1;
    }
    DWORD got = 0;
    if (!::ReadFile(file, bytes, static_cast<DWORD>(std::min(count, kLargestCall)), &got, nullptr)) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF) {
            return 0;  // the writing end of a pipe was closed
        }
        setErrnoFromLastError();
        return -1;
    }
    return static_cast<std::int64_t>(got);
}

bool writeAll(int fd, const void* bytes, std::size_t count, std::uint64_t offset) noexcept {
    const HANDLE file = platform::handleOf(fd);
    if (file == INVALID_HANDLE_VALUE) {
        setErrnoFromLastError();
        return false;
    }
    const auto* from = static_cast<const char*>(bytes);
    std::size_t done = 0;
    while (done < count) {
        OVERLAPPED place = placeAt(offset + done);
        DWORD written = 0;
        // With kAtPosition the computed place is ignored and each call goes on from where the last
        // one left the file position.
        if (!::WriteFile(file, from + done, static_cast<DWORD>(std::min(count - done, kLargestCall)), &written,
                         offset == kAtPosition ? nullptr : &place)) {
            setErrnoFromLastError();
            return false;
        }
        done += written;
    }
    return true;
}

std::int64_t sizeOf(int fd) noexcept {
    const HANDLE file = platform::handleOf(fd);
    LARGE_INTEGER size{};
    if (file == INVALID_HANDLE_VALUE || !::GetFileSizeEx(file, &size)) {
        setErrnoFromLastError();
        return -1;
    }
    return size.QuadPart;
}

}  // namespace quintolane::file_access
