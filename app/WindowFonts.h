#pragma once

#include <QFont>

// The window's font at a pixel size: "MS Sans Serif" where the system has it, otherwise the
// desktop's own sans-serif face, so that the layout keeps its proportions.
[[nodiscard]] QFont windowFont(int pixelSize);
