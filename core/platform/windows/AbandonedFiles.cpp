#include "core/TemporaryFiles.h"

#include <windows.h>

#include "core/platform/Processes.h"
#include "core/platform/windows/WideText.h"

namespace quintolane::temporary_files {

namespace {

// Removes the file when it is a regular file that nobody has open for writing: its writer holds
// it so while it is alive, and opening it for removal without letting others write it fails then,
// on this machine or on another one sharing the folder, whatever number its process has.
void removeIfAbandoned(const std::filesystem::path& path) noexcept {
    const HANDLE file = ::CreateFileW(path.c_str(), DELETE | FILE_READ_ATTRIBUTES, FILE_SHARE_READ | FILE_SHARE_DELETE,
                                      nullptr, OPEN_EXISTING, FILE_FLAG_OPEN_REPARSE_POINT, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        return;  // its writer is alive, or it is not ours to remove
    }
    BY_HANDLE_FILE_INFORMATION info{};
    if (::GetFileInformationByHandle(file, &info) &&
        (info.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) == 0) {
        // Removes the very file opened here, whatever has taken its name meanwhile.
        FILE_DISPOSITION_INFO disposition{};
        disposition.DeleteFile = TRUE;
        (void)::SetFileInformationByHandle(file, FileDispositionInfo, &disposition, sizeof disposition);
    }
    ::CloseHandle(file);
}

}  // namespace

void removeAbandoned(const std::filesystem::path& folder) noexcept {
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(L".") : folder;
    WIN32_FIND_DATAW entry{};
    const HANDLE listing = ::FindFirstFileExW((where / L".quintolane-*.tmp").c_str(), FindExInfoBasic, &entry,
                                              FindExSearchNameMatch, nullptr, 0);
    if (listing == INVALID_HANDLE_VALUE) {
        return;
    }
    do {
        if ((entry.dwFileAttributes & (FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT)) != 0) {
            continue;
        }
        const std::optional<platform::ProcessId> writer = writerOf(platform::utf8FromWide(entry.cFileName));
        if (writer && platform::processIsGone(*writer)) {
            removeIfAbandoned(where / entry.cFileName);
        }
    } while (::FindNextFileW(listing, &entry));
    ::FindClose(listing);
}

}  // namespace quintolane::temporary_files
