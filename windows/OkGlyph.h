#pragma once

#include <QPixmap>

// The picture of the information windows' OK buttons: 36 x 18 pixels holding two 18 x 18
// images side by side, a green check mark (normal) and the same mark greyed (disabled).
inline constexpr int okGlyphCell = 18;
[[nodiscard]] QPixmap okGlyph();
