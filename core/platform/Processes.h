#pragma once

#include <cstdint>

namespace quintolane::platform {

// A process number: pid_t on POSIX, a DWORD process id on Windows.
using ProcessId = std::int64_t;

[[nodiscard]] ProcessId currentProcessId() noexcept;

// True only when no process has that number any more; a process that cannot be looked at (of
// another user, say) is alive.
[[nodiscard]] bool processIsGone(ProcessId process) noexcept;

}  // namespace quintolane::platform
