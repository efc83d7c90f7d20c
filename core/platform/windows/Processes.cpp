/*
 * Gives the current process's number and tells whether another process has ended, answering false
 * when that cannot be established.
 */
#include "core/platform/Processes.h"

#include <windows.h>

namespace quintolane::platform {

ProcessId currentProcessId() noexcept {
    return ::GetCurrentProcessId();
}

bool processIsGone(ProcessId process) noexcept {
    // A number beyond 32 bits would be cut to another process's: 0x100000004 would become 4.
    if (process <= 0 || process > 0xFFFFFFFFLL) {
        return false;
    }
    const HANDLE handle = ::OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, static_cast<DWORD>(process));
    if (handle == nullptr) {
        return ::GetLastError() == ERROR_INVALID_PARAMETER;  // no process has that number
    }
    DWORD code = 0;
    // A process object outlives its process while a handle to it is open, so opening it proves
    // nothing.
    const bool ended = ::GetExitCodeProcess(handle, &code) && code != STILL_ACTIVE;
    ::CloseHandle(handle);
    return ended;
}

}  // namespace quintolane::platform
