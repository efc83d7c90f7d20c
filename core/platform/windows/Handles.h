#pragma once

#include <windows.h>

// The system's handles behind the C runtime's descriptors, which the seam's descriptors are.
namespace quintolane::platform {

// The handle that `fd` owns, or INVALID_HANDLE_VALUE (with ERROR_INVALID_HANDLE left as the reason).
[[nodiscard]] HANDLE handleOf(int fd) noexcept;

// A descriptor that owns `handle` from now on, or -1 with `handle` closed.
[[nodiscard]] int descriptorOwning(HANDLE handle, int flags) noexcept;

}  // namespace quintolane::platform
