/*
 * Bridges C runtime descriptors and Windows handles; a handle from handleOf stays the descriptor's
 * and must not be closed by itself.
 */
#include "core/platform/windows/Handles.h"

#include <fcntl.h>
#include <io.h>

#include <cstdint>

namespace quintolane::platform {

HANDLE handleOf(int fd) noexcept {
    const auto handle = reinterpret_cast<HANDLE>(::_get_osfhandle(fd));
    if (handle == INVALID_HANDLE_VALUE || handle == nullptr) {
        ::SetLastError(ERROR_INVALID_HANDLE);
        return INVALID_HANDLE_VALUE;
    }
    return handle;
}

int descriptorOwning(HANDLE handle, int flags) noexcept {
    if (handle == INVALID_HANDLE_VALUE) {
        return -1;
    }
    // Binary mode is forced, or the runtime could translate line ends. On failure ownership has
    // not passed, hence the close below.
    const int fd = ::_open_osfhandle(reinterpret_cast<std::intptr_t>(handle), flags | _O_BINARY);
    if (fd < 0) {
        ::CloseHandle(handle);
        ::SetLastError(ERROR_TOO_MANY_OPEN_FILES);
    }
    return fd;
}

}  // namespace quintolane::platform
