#include "core/platform/FileAccess.h"

#include <fcntl.h>
#include <io.h>

#include <algorithm>

#include "core/platform/LinkTarget.h"
#include "core/platform/windows/Handles.h"

namespace quintolane::platform {

namespace {

// ReadFile() and WriteFile() count in 32 bits.
constexpr std::size_t kLargestTransfer = std::size_t{1} << 30;

}  // namespace

int openForReading(const std::filesystem::path& path) noexcept {
    // Others may read the file meanwhile but not write it: what is read stays what the file
    // holds. A folder opens too, so that it is refused as a folder rather than as "access denied".
    HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE && ::GetLastError() == ERROR_SHARING_VIOLATION) {
        // Someone has it open for writing already (this run itself, for a working file): it is
        // read as POSIX reads any file, and a change is caught by its size and time.
        file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                             nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    }
    return descriptorOwning(file, _O_RDONLY);
}

std::size_t readStartOf(const std::filesystem::path& path, char* into, std::size_t count) noexcept {
    const auto fill = [&](HANDLE file) -> std::size_t {
        std::size_t filled = 0;
        while (filled < count) {
            OVERLAPPED at{};
            at.Offset = static_cast<DWORD>(filled);
            DWORD got = 0;
            if (!::ReadFile(file, into + filled, static_cast<DWORD>(count - filled), &got, &at) || got == 0) {
                break;
            }
            filled += got;
        }
        return filled;
    };
    if (path == standardInputPath()) {
        // Read where it lies, and its place put back for the run, which reads it from the start.
        const HANDLE input = handleOf(0);
        LARGE_INTEGER place{};
        if (input == INVALID_HANDLE_VALUE || ::GetFileType(input) != FILE_TYPE_DISK ||
            !::SetFilePointerEx(input, LARGE_INTEGER{}, &place, FILE_CURRENT)) {
            return 0;
        }
        const std::size_t filled = fill(input);
        (void)::SetFilePointerEx(input, place, nullptr, FILE_BEGIN);
        return filled;
    }
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return 0;
    }
    const std::size_t filled = fill(file);
    ::CloseHandle(file);
    return filled;
}

int duplicateDescriptor(int fd) noexcept {
    const HANDLE original = handleOf(fd);
    HANDLE copy = INVALID_HANDLE_VALUE;
    if (original == INVALID_HANDLE_VALUE || !::DuplicateHandle(::GetCurrentProcess(), original, ::GetCurrentProcess(),
                                                               &copy, 0, FALSE, DUPLICATE_SAME_ACCESS)) {
        return -1;
    }
    return descriptorOwning(copy, 0);
}

bool standsAtStart(int fd) noexcept {
    const HANDLE file = handleOf(fd);
    LARGE_INTEGER position{};
    return file != INVALID_HANDLE_VALUE && ::GetFileType(file) == FILE_TYPE_DISK &&
           ::SetFilePointerEx(file, LARGE_INTEGER{}, &position, FILE_CURRENT) && position.QuadPart == 0;
}

std::int64_t readSome(int fd, char* into, std::size_t count) noexcept {
    const HANDLE file = handleOf(fd);
    DWORD got = 0;
    if (file == INVALID_HANDLE_VALUE) {
        return -1;
    }
    if (!::ReadFile(file, into, static_cast<DWORD>(std::min(count, kLargestTransfer)), &got, nullptr)) {
        const DWORD error = ::GetLastError();
        // The writing end of a pipe was closed: that is the end of what it gives.
        return error == ERROR_BROKEN_PIPE || error == ERROR_HANDLE_EOF ? 0 : -1;
    }
    return got;
}

std::int64_t writeSome(int fd, const char* bytes, std::size_t count) noexcept {
    const HANDLE file = handleOf(fd);
    DWORD written = 0;
    if (file == INVALID_HANDLE_VALUE ||
        !::WriteFile(file, bytes, static_cast<DWORD>(std::min(count, kLargestTransfer)), &written, nullptr)) {
        return -1;
    }
    return written;
}

bool syncToDisk(int fd) noexcept {
    const HANDLE file = handleOf(fd);
    return file != INVALID_HANDLE_VALUE && ::FlushFileBuffers(file);
}

bool closeDescriptor(int fd) noexcept {
    const HANDLE file = handleOf(fd);
    if (file == INVALID_HANDLE_VALUE) {
        return false;
    }
    ::SetLastError(ERROR_SUCCESS);
    return ::_close(fd) == 0;
}

}  // namespace quintolane::platform
