/*
 * Overwrites an open file with another's content, keeping the same file rather than replacing it.
 * It first tries to reserve disk space, then copies block by block at matching offsets, and last
 * sets the length and flushes. Any failure that stops the copy is thrown with the system's last
 * error, so nothing may disturb that error before failWriting reads it.
 */
#include "core/platform/InPlaceCopy.h"

#include <windows.h>

#include <algorithm>
#include <memory>

#include "core/QuintolaneError.h"
#include "core/platform/PlacedFileAccess.h"
#include "core/platform/SystemError.h"
#include "core/platform/windows/Handles.h"

namespace quintolane {

namespace {

constexpr std::size_t kCopyBytes = std::size_t{1} << 20;

[[noreturn]] void failWriting(const std::filesystem::path& nameForErrors) {
    throw fileError("Impossible d'écrire le fichier", nameForErrors, platform::lastSystemError());
}

}  // namespace

void copyInPlace(int from, int to, const std::filesystem::path& nameForErrors) {
    const HANDLE source = platform::handleOf(from);
    const HANDLE target = platform::handleOf(to);
    LARGE_INTEGER size{};
    LARGE_INTEGER targetSize{};
    if (source == INVALID_HANDLE_VALUE || target == INVALID_HANDLE_VALUE || !::GetFileSizeEx(source, &size) ||
        !::GetFileSizeEx(target, &targetSize)) {
        failWriting(nameForErrors);
    }
    // The room first, without changing the file's length: a disk too full for the new content
    // says so now, while the file is still whole. Never less than the file holds, which would cut it.
    FILE_ALLOCATION_INFO room{};
    room.AllocationSize.QuadPart = std::max(size.QuadPart, targetSize.QuadPart);
    // Only a full disk stops the copy here. Another refusal just means that this early check gave
    // no answer, and the writes themselves will report a real failure.
    if (size.QuadPart > 0 && !::SetFileInformationByHandle(target, FileAllocationInfo, &room, sizeof room) &&
        (::GetLastError() == ERROR_DISK_FULL || ::GetLastError() == ERROR_HANDLE_DISK_FULL)) {
        failWriting(nameForErrors);
    }
    const std::unique_ptr<char[]> buffer(new char[kCopyBytes]);
    const auto length = static_cast<std::uint64_t>(size.QuadPart);
    for (std::uint64_t done = 0; done < length;) {
        // A source of 2.5 MiB is copied as 1 MiB, 1 MiB and 512 KiB.
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(length - done, kCopyBytes));
        const std::int64_t got = file_access::readAt(from, buffer.get(), wanted, done);
        // The length was taken at the start, so a read of zero bytes before it is reached means
        // that the source shrank.
        if (got <= 0) {
            if (got == 0) {
                ::SetLastError(ERROR_HANDLE_EOF);  // the copy was cut short
            }
            failWriting(nameForErrors);
        }
        if (!file_access::writeAll(to, buffer.get(), static_cast<std::size_t>(got), done)) {
            failWriting(nameForErrors);
        }
        done += static_cast<std::uint64_t>(got);
    }
    // The cut comes after the copy: a longer old file still has its tail until then. SetEndOfFile
    // cuts at the file position, so the move to the new size must precede it.
    if (!::SetFilePointerEx(target, size, nullptr, FILE_BEGIN) || !::SetEndOfFile(target) ||
        !::FlushFileBuffers(target)) {
        failWriting(nameForErrors);
    }
}

}  // namespace quintolane
