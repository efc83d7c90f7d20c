#pragma once

#include <string>
#include <string_view>

#include "core/LocaleFigures.h"

namespace quintolane::cli {

// The time separator of a strftime pattern such as "%H:%M:%S", "%T" or "%I:%M:%S %p": the text
// between the hour and the next conversion. "%r" stands for the locale's 12-hour pattern, given
// as amPmPattern.
[[nodiscard]] std::string timeSeparatorFromPattern(std::string_view pattern, std::string_view amPmPattern);

}  // namespace quintolane::cli
