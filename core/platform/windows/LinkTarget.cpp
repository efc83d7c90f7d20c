#include "core/platform/LinkTarget.h"

#include <windows.h>

#include <cerrno>
#include <string>
#include <string_view>

#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

// Where a symbolic link leads, its links followed by the system, or nothing when it leads nowhere
// yet; a loop of links is told as such.
std::filesystem::path finalPathOf(const std::filesystem::path& path) {
    const HANDLE file =
        ::CreateFileW(path.c_str(), FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
                      nullptr, OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        if (::GetLastError() == ERROR_CANT_RESOLVE_FILENAME) {
            throw fileError("Impossible d'ouvrir le fichier", path, ELOOP);
        }
        return {};
    }
    std::wstring final(MAX_PATH, L'\0');
    DWORD length = 0;
    for (;;) {
        length = ::GetFinalPathNameByHandleW(file, final.data(), static_cast<DWORD>(final.size()),
                                             FILE_NAME_NORMALIZED | VOLUME_NAME_DOS);
        if (length < final.size()) {
            break;
        }
        final.resize(length + 1);
    }
    ::CloseHandle(file);
    if (length == 0) {
        return {};
    }
    final.resize(length);
    // "\\?\C:\…" names a drive path as it is; "\\?\UNC\server\…" a share.
    const std::wstring_view text(final);
    if (text.substr(0, 8) == L"\\\\?\\UNC\\") {
        return L"\\\\" + final.substr(8);
    }
    if (text.substr(0, 4) == L"\\\\?\\" && text.size() >= 6 && text[5] == L':') {
        return final.substr(4);
    }
    return final;
}

}  // namespace

LinkTarget LinkTarget::of(const std::filesystem::path& path) {
    if (path == standardInputPath()) {
        return {path, 0};
    }
    const DWORD attributes = ::GetFileAttributesW(path.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_REPARSE_POINT) != 0 &&
        (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
        std::filesystem::path final = finalPathOf(path);
        if (!final.empty()) {
            return {std::move(final), -1};
        }
    }
    return {path, -1};  // not a link, or nothing there yet: whoever opens it says why
}

std::filesystem::path standardInputPath() {
    // "<" and ">" are in no Windows file name.
    return L"<entrée standard>";
}

}  // namespace quintolane
