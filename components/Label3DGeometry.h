#pragma once

#include <vector>

#include <QLine>

#include "components/Label3D.h"

// Numbers behind the three-dimensional label's drawing, kept apart from painting so that they can
// be checked directly.

// Brings an rotation into 0 ... 360 degrees; 360 itself stays 360 (a full turn is still drawn
// through the rotated route), 0 only comes from 0 or a negative multiple of 360.
[[nodiscard]] int normalizeRotation(int degrees) noexcept;

// Where to start a run of text rotated counter-clockwise by `rotation` degrees (1 ... 360) so that
// its bounding box begins at the rectangle's top-left corner, and how big that box is. The start
// point is the top-left corner of the first character cell, moved by (dx, dy).
struct RotatedPlacement {
    int dx = 0;
    int dy = 0;
    int boxWidth = 0;
    int boxHeight = 0;
};
[[nodiscard]] RotatedPlacement placeRotatedText(int textWidth, int cellHeight, int rotation) noexcept;

// Extra sideways shift of rotated text in a label of fixed width, from its alignment.
[[nodiscard]] int rotatedAlignmentShift(Label3D::Alignment alignment, int labelWidth, int boxWidth) noexcept;

// The copies of the caption drawn under the main text for a 3-D look, in drawing order.
enum class EffectColour { Shadow, Highlight };
struct EffectCopy {
    int dx = 0;
    int dy = 0;
    EffectColour colour = EffectColour::Shadow;
    friend bool operator==(const EffectCopy&, const EffectCopy&) = default;
};
[[nodiscard]] std::vector<EffectCopy> effectCopies(Label3D::Style style, int shadowOffset);

// The two-colour bevel of a frame on the rectangle (left, top) - (right, bottom), as lines whose
// both ends are drawn: the first colour along the top and down the left side, the second up the
// right side and along the bottom. Each side stops one pixel short of the corner it runs to, so
// the top-right and bottom-left corner pixels stay undrawn.
struct BevelLine {
    QLine line;
    bool firstColour = true;
};
[[nodiscard]] std::vector<BevelLine> bevelLines(int left, int top, int right, int bottom);
