#pragma once

#include <cstddef>
#include <cstdint>

// Reading and writing an open file at a given place, whole, for the code that works on archives
// and on what pipes give: the system's calls retried when a signal interrupts them and cut into
// pieces it accepts. On Windows, errno is set to the value nearest to the system's reason, which
// lastSystemError() (see SystemError.h) still gives whole.
namespace quintolane::file_access {

// Reads up to `count` bytes at `offset`; fewer only at the end of the file. The number of bytes
// read, or -1 with errno set.
[[nodiscard]] std::int64_t readAt(int fd, void* bytes, std::size_t count, std::uint64_t offset) noexcept;

// Reads `count` bytes from the file's position, fewer only at its end (a pipe whose writer is
// done). The number of bytes read, or -1 with errno set.
[[nodiscard]] std::int64_t readFully(int fd, void* bytes, std::size_t count) noexcept;

// Reads what the file gives at its position now, up to `count` bytes: a pipe gives what it has. 0
// at the end; the number of bytes read, or -1 with errno set.
[[nodiscard]] std::int64_t readSome(int fd, void* bytes, std::size_t count) noexcept;

// Writes all `count` bytes at `offset`, or at the file's position when `offset` is kAtPosition.
// False with errno set when the system refuses them (a full disk).
inline constexpr std::uint64_t kAtPosition = ~std::uint64_t{0};
[[nodiscard]] bool writeAll(int fd, const void* bytes, std::size_t count, std::uint64_t offset = kAtPosition) noexcept;

// The size of an open file, or -1 with errno set.
[[nodiscard]] std::int64_t sizeOf(int fd) noexcept;

}  // namespace quintolane::file_access
