#pragma once

#include <vector>

#include "windows/MemoLines.h"

// The licence agreement shown by the licence window, 67 lines.
[[nodiscard]] std::vector<MemoLine> licenceLines();
