#include "core/platform/FileStatus.h"

#include <windows.h>

#include <string_view>

#include "core/platform/LinkTarget.h"
#include "core/platform/windows/FileStatusOfHandle.h"
#include "core/platform/windows/Handles.h"

namespace quintolane::platform {

namespace {

// FILETIME counts 100 ns from 1601; the status counts seconds and nanoseconds from 1970.
constexpr std::int64_t kTicksFrom1601To1970 = 116444736000000000LL;

// Paths in the device namespace ("\\.\C:", "\\.\PhysicalDrive0") name volumes and disks.
bool namesADevice(const std::filesystem::path& path) noexcept {
    const std::wstring_view text(path.native());
    return text.substr(0, 4) == L"\\\\.\\" || text.substr(0, 4) == L"//./";
}

}  // namespace

bool statusOfHandle(HANDLE file, FileStatus& status) noexcept {
    status = FileStatus{};
    ::SetLastError(ERROR_SUCCESS);
    switch (::GetFileType(file)) {
        case FILE_TYPE_CHAR:
            status.kind = FileKind::CharacterDevice;
            status.permissions = 0666;
            return true;
        case FILE_TYPE_PIPE:
            status.kind = FileKind::Pipe;
            status.permissions = 0666;
            return true;
        case FILE_TYPE_DISK:
            break;
        default:
            if (::GetLastError() != ERROR_SUCCESS) {
                return false;
            }
            status.kind = FileKind::Other;
            return true;
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (!::GetFileInformationByHandle(file, &info)) {
        // A volume or a whole disk opened as a file.
        status.kind = FileKind::BlockDevice;
        return true;
    }
    status.kind = (info.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? FileKind::Folder : FileKind::Regular;
    status.size = (std::uint64_t{info.nFileSizeHigh} << 32) | info.nFileSizeLow;
    const std::int64_t ticks = static_cast<std::int64_t>((std::uint64_t{info.ftLastWriteTime.dwHighDateTime} << 32) |
                                                         info.ftLastWriteTime.dwLowDateTime) -
                               kTicksFrom1601To1970;
    status.modifiedSeconds = ticks / 10000000;
    status.modifiedNanoseconds = ticks % 10000000 * 100;
    status.identity = {info.dwVolumeSerialNumber, (std::uint64_t{info.nFileIndexHigh} << 32) | info.nFileIndexLow};
    status.permissions = (info.dwFileAttributes & FILE_ATTRIBUTE_READONLY) != 0 ? 0444 : 0666;
    return true;
}

bool statusOf(int fd, FileStatus& status) noexcept {
    const HANDLE file = handleOf(fd);
    return file != INVALID_HANDLE_VALUE && statusOfHandle(file, status);
}

bool statusOfPath(const std::filesystem::path& path, FileStatus& status) noexcept {
    if (path == standardInputPath()) {
        return statusOf(0, status);  // as /dev/stdin leads to what standard input is
    }
    // Opened for its attributes alone, which neither reads nor locks it; a device that must be
    // opened for reading or writing (CON) is opened for writing, which writes nothing.
    constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;
    HANDLE file = ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, kShareAll, nullptr, OPEN_EXISTING,
                                FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        const DWORD error = ::GetLastError();
        if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND || error == ERROR_ACCESS_DENIED ||
            error == ERROR_SHARING_VIOLATION) {
            return false;
        }
        file = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            ::SetLastError(error);
            return false;
        }
    }
    bool known = statusOfHandle(file, status);
    DWORD error = ::GetLastError();
    ::CloseHandle(file);
    if (namesADevice(path) && (!known || (status.kind != FileKind::CharacterDevice && status.kind != FileKind::Pipe))) {
        status = FileStatus{};
        status.kind = FileKind::BlockDevice;  // a volume or a disk, whatever the system calls it
        known = true;
        error = ERROR_SUCCESS;
    }
    ::SetLastError(error);
    return known;
}

}  // namespace quintolane::platform
