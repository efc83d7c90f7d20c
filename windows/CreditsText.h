#pragma once

#include <vector>

#include "MemoLines.h"

// The thank-you text of the credits window, 30 lines.
[[nodiscard]] std::vector<TMemoLine> creditsLines();
