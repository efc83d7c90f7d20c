#pragma once

#include <windows.h>

namespace quintolane::platform {

// The errno value nearest to a Windows system error code, or 0 when none is near.
[[nodiscard]] int nearestErrno(DWORD code) noexcept;

}  // namespace quintolane::platform
