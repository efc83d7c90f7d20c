#pragma once

#include <string>
#include <string_view>

// UTF-16 as Windows' wide calls take and give it, and UTF-8 as the program's texts hold it.
namespace quintolane::platform {

// A lone surrogate, which a Windows name may hold, becomes U+FFFD.
[[nodiscard]] std::string utf8FromWide(std::wstring_view wide);

// Bytes that are not UTF-8 become U+FFFD.
[[nodiscard]] std::wstring wideFromUtf8(std::string_view text);

}  // namespace quintolane::platform
