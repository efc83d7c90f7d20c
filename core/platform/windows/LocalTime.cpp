/*
 * Breaks a moment into local calendar fields with Microsoft's localtime_s, destination first.
 */
#include "core/platform/LocalTime.h"

namespace quintolane::platform {

std::tm localTime(std::time_t moment) noexcept {
    std::tm local{};
    (void)::localtime_s(&local, &moment);
    return local;
}

}  // namespace quintolane::platform
