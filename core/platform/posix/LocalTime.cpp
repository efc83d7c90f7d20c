/*
 * Uses localtime_r, which fills the caller's own struct, so threads share no buffer.
 */
#include "core/platform/LocalTime.h"

namespace quintolane::platform {

std::tm localTime(std::time_t moment) noexcept {
    std::tm local{};
    localtime_r(&moment, &local);
    return local;
}

}  // namespace quintolane::platform
