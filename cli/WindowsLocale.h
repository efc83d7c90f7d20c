#pragma once

#include <string>
#include <string_view>

namespace quintolane::cli {

// The time separator of a Windows time pattern such as "HH:mm:ss", "h:mm:ss tt" or "HH'h'mm":
// the text between the hour (h, hh, H or HH) and the next field, text in single quotes taken as
// it is; ":" when the pattern has no hour or nothing after it.
[[nodiscard]] std::string timeSeparatorFromWindowsPattern(std::string_view pattern);

}  // namespace quintolane::cli
