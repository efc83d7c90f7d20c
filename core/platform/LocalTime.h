#pragma once

#include <ctime>

namespace quintolane::platform {

// The local date and time of a moment, in the user's time zone.
[[nodiscard]] std::tm localTime(std::time_t moment) noexcept;

}  // namespace quintolane::platform
