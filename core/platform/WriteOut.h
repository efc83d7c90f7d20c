#pragma once

#include <cstdint>

// Asking the system to start writing a file's data to the disk while the rest of the file is
// still being made (see WriteBehind), without waiting for the disk.
namespace quintolane::platform {

// Whether the system can be asked that; Windows cannot, short of a full sync.
[[nodiscard]] bool canStartWriteOut() noexcept;

// Starts writing bytes [offset, offset + length) of the file; failures change nothing, since the
// final sync writes everything and reports any error of the disk.
void startWriteOut(int fd, std::uint64_t offset, std::uint64_t length) noexcept;

}  // namespace quintolane::platform
