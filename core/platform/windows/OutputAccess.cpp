#include "core/platform/OutputAccess.h"

#include <windows.h>

#include <fcntl.h>

#include "core/platform/windows/Handles.h"

namespace quintolane::platform {

namespace {

constexpr DWORD kShareAll = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

}  // namespace

WriteAccess mayReplace(const std::filesystem::path& path, const FileStatus& status) noexcept {
    if ((status.permissions & 0222) == 0) {
        return WriteAccess::ReadOnly;  // the read-only attribute
    }
    // The file's access list may refuse writing it, and another program may hold it open without
    // letting others write it: both are told now rather than after the whole run. Opening it
    // changes nothing in it.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, kShareAll, nullptr, OPEN_EXISTING, 0, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return ::GetLastError() == ERROR_ACCESS_DENIED ? WriteAccess::ReadOnly : WriteAccess::Failed;
    }
    ::CloseHandle(file);
    return WriteAccess::Allowed;
}

int openInPlace(const std::filesystem::path& path, const FileStatus&) noexcept {
    // As cmd.exe's "> PATH" opens a device or a pipe: for writing, as it is.
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    return descriptorOwning(file, _O_WRONLY);
}

int openToWriteOver(const std::filesystem::path& path) noexcept {
    const HANDLE file = ::CreateFileW(path.c_str(), GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr,
                                      OPEN_EXISTING, 0, nullptr);
    return descriptorOwning(file, _O_WRONLY);
}

}  // namespace quintolane::platform
