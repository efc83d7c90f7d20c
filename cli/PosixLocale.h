#pragma once

#include <string>
#include <string_view>

#include "core/TextHelpers.h"

namespace quintolane::cli {

// What the summary line needs of the user's locale, read from the C library once setlocale() has
// taken the environment's settings.
struct LocaleFigures {
    std::string thousandsSeparator;
    LongTimeFormat longTime;
};

[[nodiscard]] LocaleFigures currentLocaleFigures();

// The long time format of a strftime pattern such as "%H:%M:%S", "%T", "%r" or "%I:%M:%S %p".
[[nodiscard]] LongTimeFormat longTimeFormatFromPattern(std::string_view pattern, std::string_view amPmPattern,
                                                       std::string am, std::string pm);

}  // namespace quintolane::cli
