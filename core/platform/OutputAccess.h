#pragma once

#include <cstdint>
#include <filesystem>

#include "core/platform/FileStatus.h"

// Whether an existing file may be replaced, and how something that is not a regular file is
// opened to be written in place, as a shell's redirection would open it.
namespace quintolane::platform {

enum class WriteAccess : std::uint8_t {
    Allowed,
    ReadOnly,  // the file is protected against writing: a read-only attribute, or no write bit
    Failed,    // the system could not say: the reason is left for lastSystemError()
};

// Whether the user may replace the regular file at `path`, of status `status`. On POSIX, the
// system's own answer, and, since it answers yes to root for any file, not a file that nobody may
// write (as cp, rm and the editors ask first then). On Windows, the read-only attribute.
[[nodiscard]] WriteAccess mayReplace(const std::filesystem::path& path, const FileStatus& status) noexcept;

// A descriptor open for writing at `path`, which is not a regular file (a pipe, a device, a
// socket), or -1. A pipe blocks until it has a reader.
[[nodiscard]] int openInPlace(const std::filesystem::path& path, const FileStatus& status) noexcept;

// A descriptor open for writing over the existing regular file at `path`, which opening leaves as
// it is, or -1.
[[nodiscard]] int openToWriteOver(const std::filesystem::path& path) noexcept;

}  // namespace quintolane::platform
