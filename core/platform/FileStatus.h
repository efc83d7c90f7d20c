#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>

// What the system says of an open file or of a path: its kind, size, time of last change, which
// file it is, and its permissions.
namespace quintolane::platform {

enum class FileKind : std::uint8_t {
    Regular,
    Folder,
    Pipe,
    CharacterDevice,  // a terminal, the null device, a console, a serial port
    BlockDevice,      // a disk
    Socket,
    Other,
};

// Which file a status is of, whatever name leads to it: the device and inode numbers on POSIX, the
// volume serial number and file index on Windows.
struct FileIdentity {
    std::uint64_t volume = 0;
    std::uint64_t file = 0;

    friend bool operator==(const FileIdentity&, const FileIdentity&) = default;
};

struct FileStatus {
    FileKind kind = FileKind::Other;
    std::uint64_t size = 0;
    std::int64_t modifiedSeconds = 0;
    std::int64_t modifiedNanoseconds = 0;
    FileIdentity identity;
    // The permission bits (07777). On Windows, 0444 for a file with the read-only attribute and
    // 0666 for any other.
    mode_t permissions = 0;
    // The owner and group ids on POSIX; 0 on Windows, where rights are the file's access list.
    std::uint32_t owner = 0;
    std::uint32_t group = 0;
};

// The status of an open file, or false with the system's reason (see SystemError.h).
[[nodiscard]] bool statusOf(int fd, FileStatus& status) noexcept;

// The status of what `path` names, symbolic links followed, or false with the system's reason.
[[nodiscard]] bool statusOfPath(const std::filesystem::path& path, FileStatus& status) noexcept;

}  // namespace quintolane::platform
