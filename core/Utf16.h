#pragma once

#include <string>
#include <string_view>

namespace quintolane {

// UTF-8 for a run of UTF-16 code units; a lone surrogate becomes U+FFFD. Used only for messages.
[[nodiscard]] std::string utf8FromUtf16(std::u16string_view units);

}  // namespace quintolane
