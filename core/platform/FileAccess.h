#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>

// Opening, reading, writing, syncing and closing files through descriptors: POSIX descriptors, or
// on Windows C runtime descriptors that own the system's file handles (which this seam reads and
// writes directly, so the runtime's text mode never touches the bytes). On failure the calls leave
// their reason for lastSystemError() (see SystemError.h).
namespace quintolane::platform {

// A descriptor open for reading `path`, or -1. On Windows others may read the file meanwhile but
// not write it.
[[nodiscard]] int openForReading(const std::filesystem::path& path) noexcept;

// Up to `count` bytes from the start of the file at `path` into `into`, without moving the place
// of any descriptor open on it (standard input's, on Windows, for standardInputPath()); the number
// read, 0 when the file cannot be read, which its run says then.
[[nodiscard]] std::size_t readStartOf(const std::filesystem::path& path, char* into, std::size_t count) noexcept;

// A second descriptor of the same open file, not inherited by child processes, or -1.
[[nodiscard]] int duplicateDescriptor(int fd) noexcept;

// True when the descriptor stands at the start of its file (nothing was read from it yet).
[[nodiscard]] bool standsAtStart(int fd) noexcept;

// Reads up to `count` bytes; the number read, 0 at the end, -1 on failure. Interrupted calls are
// made again.
[[nodiscard]] std::int64_t readSome(int fd, char* into, std::size_t count) noexcept;

// Writes up to `count` bytes; the number written, -1 on failure. Interrupted calls are made again.
[[nodiscard]] std::int64_t writeSome(int fd, const char* bytes, std::size_t count) noexcept;

// Writes what the system holds of the file to the disk.
[[nodiscard]] bool syncToDisk(int fd) noexcept;

// Closes the descriptor; false when the system reports a failure of the last writes.
[[nodiscard]] bool closeDescriptor(int fd) noexcept;

}  // namespace quintolane::platform
