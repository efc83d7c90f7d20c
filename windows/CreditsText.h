#pragma once

#include <vector>

#include "windows/MemoLines.h"

// The thank-you text of the credits window, 30 lines.
[[nodiscard]] std::vector<MemoLine> creditsLines();
