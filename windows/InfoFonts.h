#pragma once

#include <QFont>

// The faces the information windows were drawn with, or the desktop's nearest kind where a
// face is missing, always at the given character height in pixels.

// "MS Sans Serif", else the desktop's sans-serif face.
[[nodiscard]] QFont sansSerifFont(int pixelSize);
// "Tahoma" bold, else the desktop's sans-serif face in bold.
[[nodiscard]] QFont boldTitleFont(int pixelSize);
// "Lucida Console", else the desktop's monospaced face: the value block needs fixed widths so
// that its colons line up.
[[nodiscard]] QFont monospacedFont(int pixelSize, bool bold = false);
