#pragma once

#include <optional>

#include "components/DividerLine.h"

// Where a divider's lines fall, across its length: the row of a horizontal divider, the column of a
// vertical one. Both lines run the whole length of the control; either may fall outside it, in
// which case it is simply clipped.
struct DividerLines {
    std::optional<int> grey;
    std::optional<int> white;
};

// The pen is one pixel wide, so the grey line sits at (size - 1) / 2, truncated toward zero.
[[nodiscard]] DividerLines dividerLines(DividerLine::Direction direction, DividerLine::RailStyle railStyle, int width,
                                        int height) noexcept;
