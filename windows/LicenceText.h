#pragma once

#include <vector>

#include "MemoLines.h"

// The licence agreement shown by the licence window, 67 lines.
[[nodiscard]] std::vector<TMemoLine> licenceLines();
