#include "core/platform/Processes.h"

#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace quintolane::platform {

ProcessId currentProcessId() noexcept {
    return ::getpid();
}

bool processIsGone(ProcessId process) noexcept {
    // Signal 0 only probes. EPERM means the process exists, and numbers below 1 would address
    // process groups.
    return process > 0 && ::kill(static_cast<pid_t>(process), 0) != 0 && errno == ESRCH;
}

}  // namespace quintolane::platform
