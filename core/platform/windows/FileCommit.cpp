#include "core/platform/FileCommit.h"

#include <windows.h>

#include <fcntl.h>

#include "core/platform/windows/Handles.h"

namespace quintolane::platform {

int createNewFile(const std::filesystem::path& path, mode_t, bool readable, bool& nameTaken) noexcept {
    // Others may read it, and remove it (the console handler does, on Ctrl-C), but not write it:
    // that is how another run sees that its writer is alive. Its rights are those that the folder
    // gives new files.
    const HANDLE file =
        ::CreateFileW(path.c_str(), readable ? GENERIC_READ | GENERIC_WRITE : GENERIC_WRITE,
                      FILE_SHARE_READ | FILE_SHARE_DELETE, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
    nameTaken = file == INVALID_HANDLE_VALUE &&
                (::GetLastError() == ERROR_FILE_EXISTS || ::GetLastError() == ERROR_ALREADY_EXISTS);
    return descriptorOwning(file, readable ? _O_RDWR : _O_WRONLY);
}

void markAsBeingWritten(int) noexcept {}

bool takeAttributesOf(int, const FileStatus&, bool& replaceKeepsThem) noexcept {
    replaceKeepsThem = true;
    return true;
}

bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                 bool keepTargetAttributes) noexcept {
    if (keepTargetAttributes) {
        // The target keeps its attributes, access list and creation time; only its content changes.
        // Given full paths, which some systems' ReplaceFileW (Wine's) needs.
        std::error_code error;
        std::filesystem::path replaced;
        std::filesystem::path replacement;
        try {
            replaced = std::filesystem::absolute(to, error);
            replacement = std::filesystem::absolute(from, error);
        } catch (...) {
            ::SetLastError(ERROR_NOT_ENOUGH_MEMORY);
            return false;
        }
        if (error) {
            ::SetLastError(static_cast<DWORD>(error.value()));
            return false;
        }
        if (::ReplaceFileW(replaced.c_str(), replacement.c_str(), nullptr, 0, nullptr, nullptr)) {
            return true;
        }
        // The target is gone, and the new file, which has taken its attributes, still has its own
        // name: it only needs to be moved there.
        if (::GetLastError() != ERROR_UNABLE_TO_MOVE_REPLACEMENT) {
            return false;
        }
    }
    return ::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

Claim moveUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) noexcept {
    if (::MoveFileExW(from.c_str(), to.c_str(), MOVEFILE_WRITE_THROUGH)) {
        return Claim::Done;
    }
    const DWORD error = ::GetLastError();
    return error == ERROR_ALREADY_EXISTS || error == ERROR_FILE_EXISTS ? Claim::Taken : Claim::Failed;
}

bool syncFolder(const std::filesystem::path&) noexcept {
    // MOVEFILE_WRITE_THROUGH has made the new name durable already, and a folder cannot be synced.
    return true;
}

void removeFile(const std::filesystem::path& path) noexcept {
    ::DeleteFileW(path.c_str());
}

}  // namespace quintolane::platform
