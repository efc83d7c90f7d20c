#include "core/platform/SystemError.h"

#include <cerrno>
#include <cstring>

namespace quintolane::platform {

SystemError lastSystemError() noexcept {
    return errnoError(errno);
}

SystemError systemErrorOf(const std::error_code& error) noexcept {
    return errnoError(error.value());
}

std::string systemErrorText(const SystemError& error) {
    return std::strerror(error.code);
}

bool isNothingThere(const SystemError& error) noexcept {
    return error.code == ENOENT;
}

}  // namespace quintolane::platform
