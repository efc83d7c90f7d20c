#pragma once

#include <windows.h>

#include "core/platform/FileStatus.h"

namespace quintolane::platform {

// The status of an open handle.
[[nodiscard]] bool statusOfHandle(HANDLE file, FileStatus& status) noexcept;

}  // namespace quintolane::platform
