#pragma once

#include <string>
#include <string_view>

#include "core/LocaleFigures.h"

namespace quintolane::cli {

// The figures of the C library's locale, once setlocale() has taken the environment's settings.
[[nodiscard]] LocaleFigures currentLocaleFigures();

// The long time format of a strftime pattern such as "%H:%M:%S", "%T", "%r" or "%I:%M:%S %p".
[[nodiscard]] LongTimeFormat longTimeFormatFromPattern(std::string_view pattern, std::string_view amPmPattern,
                                                       std::string am, std::string pm);

}  // namespace quintolane::cli
