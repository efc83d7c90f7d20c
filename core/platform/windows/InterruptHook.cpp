#include "core/platform/InterruptHook.h"

#include <windows.h>

#include "core/InterruptCleanup.h"

namespace quintolane::platform {

namespace {

// Runs on a thread of its own while the others go on; the files are removed once their handles
// close, when the default handler that comes next ends the process.
BOOL WINAPI onConsoleEvent(DWORD) {
    interrupt_cleanup::removeAll();
    return FALSE;
}

}  // namespace

void installInterruptHook() noexcept {
    ::SetConsoleCtrlHandler(onConsoleEvent, TRUE);
}

void removeFileNow(const std::filesystem::path::value_type* path) noexcept {
    ::DeleteFileW(path);
}

}  // namespace quintolane::platform
