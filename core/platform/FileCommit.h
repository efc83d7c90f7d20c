#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>

#include "core/platform/FileStatus.h"

// The system calls that make a result whole or not at all: a new file created under a name of its
// own, written to the disk and then moved over the target, replacing it or not. On failure the
// calls leave their reason for lastSystemError() (see SystemError.h).
namespace quintolane::platform {

// Creates `path` for writing, and for reading too when `readable`, with the permission bits
// `mode` (less the umask on POSIX). Returns the descriptor, or -1; `nameTaken` tells a name that
// exists already from other failures.
[[nodiscard]] int createNewFile(const std::filesystem::path& path, mode_t mode, bool readable,
                                bool& nameTaken) noexcept;

// Marks the new file as being written, for as long as it is open, so that another run does not
// take it for a file left by a killed one: a lock on POSIX; on Windows the sharing mode that the
// file was opened with does it already.
void markAsBeingWritten(int fd) noexcept;

// Prepares the new file to replace `existing`: on POSIX it takes its owner and group, and then its
// permission bits; false when the system refuses the owner or the group (a user may not give a
// file away, nor to a group they are not in), the file keeping its own and the bits it was made
// with. On Windows the replacement itself keeps the target's attributes and access list, which
// `replaceKeepsThem` tells replaceFile() to do.
[[nodiscard]] bool takeAttributesOf(int fd, const FileStatus& existing, bool& replaceKeepsThem) noexcept;

// Puts `from` in the place of `to`, replacing a file of that name, the new name written to the
// disk before the call returns where the system can say so.
[[nodiscard]] bool replaceFile(const std::filesystem::path& from, const std::filesystem::path& to,
                               bool keepTargetAttributes) noexcept;

enum class Claim : std::uint8_t { Done, Taken, Failed };

// Gives `from` the name `to` unless that name is taken; Taken leaves `from` where it is.
[[nodiscard]] Claim moveUnlessTaken(const std::filesystem::path& from, const std::filesystem::path& to) noexcept;

// Writes the folder's list of names to the disk, so that a new name in it lasts after a power
// cut. A folder that cannot be opened or synced by its file system is no failure.
[[nodiscard]] bool syncFolder(const std::filesystem::path& folder) noexcept;

// Removes the file; failures are not reported.
void removeFile(const std::filesystem::path& path) noexcept;

}  // namespace quintolane::platform
