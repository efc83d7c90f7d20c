/*
 * Carries system failures from the point where they occur to the text shown to the user. An error
 * keeps its domain, Windows or errno, because the same number means different things in each. Text
 * for a Windows code comes from the system first, then from the nearest errno, and last from the
 * bare number.
 */
#include "core/platform/SystemError.h"

#include <windows.h>

#include <cerrno>
#include <cstring>
#include <cwctype>
#include <string_view>

#include "core/SystemErrorText.h"
#include "core/platform/windows/WideText.h"
#include "core/platform/windows/WindowsErrors.h"

namespace quintolane::platform {

// Several Windows codes share one errno, so the mapping cannot be reversed. The 0 for unknown
// codes lets each caller choose its own fallback.
int nearestErrno(DWORD code) noexcept {
    switch (code) {
        case ERROR_FILE_NOT_FOUND:
        case ERROR_PATH_NOT_FOUND:
        case ERROR_INVALID_DRIVE:
        case ERROR_BAD_NETPATH:
        case ERROR_BAD_NET_NAME:
            return ENOENT;
        case ERROR_ACCESS_DENIED:
        case ERROR_SHARING_VIOLATION:
        case ERROR_LOCK_VIOLATION:
            return EACCES;
        case ERROR_FILE_EXISTS:
        case ERROR_ALREADY_EXISTS:
            return EEXIST;
        case ERROR_DISK_FULL:
        case ERROR_HANDLE_DISK_FULL:
            return ENOSPC;
        case ERROR_WRITE_PROTECT:
            return EROFS;
        case ERROR_NOT_ENOUGH_MEMORY:
        case ERROR_OUTOFMEMORY:
            return ENOMEM;
        case ERROR_FILENAME_EXCED_RANGE:
            return ENAMETOOLONG;
        case ERROR_TOO_MANY_OPEN_FILES:
            return EMFILE;
        case ERROR_BROKEN_PIPE:
        case ERROR_NO_DATA:
            return EPIPE;
        case ERROR_NOT_SAME_DEVICE:
            return EXDEV;
        case ERROR_DIRECTORY:
            return ENOTDIR;
        case ERROR_INVALID_NAME:
        case ERROR_INVALID_PARAMETER:
            return EINVAL;
        default:
            return 0;
    }
}

namespace {

// The system's own text, in the user's language, without its line break and final full stop.
std::string formattedMessage(DWORD code) {
    // With FORMAT_MESSAGE_ALLOCATE_BUFFER the system allocates the text and stores its address
    // here, which is why the pointer's own address is passed under a cast. LocalFree must release
    // it.
    wchar_t* buffer = nullptr;
    const DWORD length =
        ::FormatMessageW(FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS | FORMAT_MESSAGE_ALLOCATE_BUFFER,
                         nullptr, code, 0, reinterpret_cast<wchar_t*>(&buffer), 0, nullptr);
    if (length == 0 || buffer == nullptr) {
        return {};
    }
    std::wstring_view text(buffer, length);
    // "Access is denied.\r\n" loses its line feed, carriage return and full stop in turn.
    while (!text.empty() && (std::iswspace(text.back()) != 0 || text.back() == L'.')) {
        text.remove_suffix(1);
    }
    // The view points into the system's buffer, so the text is converted before that is freed.
    std::string message = utf8FromWide(text);
    ::LocalFree(buffer);
    return message;
}

}  // namespace

// Call it straight after the failure, since a later system call may replace the last error.
SystemError lastSystemError() noexcept {
    return {SystemError::Domain::Windows, static_cast<int>(::GetLastError())};
}

// On Windows system_category holds Windows codes; values of other categories are taken as errno.
SystemError systemErrorOf(const std::error_code& error) noexcept {
    if (error.category() == std::system_category()) {
        return {SystemError::Domain::Windows, error.value()};
    }
    return errnoError(error.value());
}

std::string systemErrorText(const SystemError& error) {
    if (error.domain == SystemError::Domain::Errno) {
        return quintolane::systemErrorText(error.code);
    }
    const auto code = static_cast<DWORD>(error.code);
    std::string message = formattedMessage(code);
    if (!message.empty()) {
        return message;
    }
    // Reached when the system has no message for the code.
    const int nearest = nearestErrno(code);
    if (nearest != 0) {
        return quintolane::systemErrorText(nearest);
    }
    return "erreur système n° " + std::to_string(code);
}

std::string libraryFrenchErrorText(int) {
    return {};  // the C runtime's words are English: the program's own French ones are taken
}

// Narrower than nearestErrno: a bad drive or network path maps to ENOENT there but does not count
// as nothing there here.
bool isNothingThere(const SystemError& error) noexcept {
    if (error.domain == SystemError::Domain::Errno) {
        return error.code == ENOENT;
    }
    return error.code == ERROR_FILE_NOT_FOUND || error.code == ERROR_PATH_NOT_FOUND;
}

}  // namespace quintolane::platform
