#pragma once

#include "core/LocaleFigures.h"

namespace quintolane::cli {

// The figures of the user's locale: the C library's, once setlocale() has taken the environment's
// settings, on POSIX; the user's regional settings on Windows.
[[nodiscard]] LocaleFigures currentLocaleFigures();

}  // namespace quintolane::cli
