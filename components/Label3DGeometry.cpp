/*
 * Works out in whole pixels where rotated text, effect copies and bevel lines go, without touching
 * a painter. Label3D stores its angle through normalizeRotation() and then calls
 * placeRotatedText() both to measure and to draw, so box and start point come from the same
 * arithmetic. The functions keep no state.
 */
#include "components/Label3DGeometry.h"

#include <cmath>
#include <numbers>

namespace {

double radians(int degrees) noexcept {
    return degrees * std::numbers::pi / 180.0;
}

// Every product is truncated toward zero by itself, before any absolute value or sum.
int truncToInt(double value) noexcept {
    return static_cast<int>(std::trunc(value));
}

}  // namespace

// A C++ remainder takes the sign of the dividend: -450 leaves -90 and becomes 270, while -720
// gives 0. Upwards, 370 becomes 10 and 720 becomes 360.
int normalizeRotation(int degrees) noexcept {
    if (degrees < 0) {
        // Same result as adding 360 until the value is -360 or more, then once more.
        const int rest = degrees % 360;
        return rest == 0 ? 0 : rest + 360;
    }
    if (degrees > 360) {
        // Same result as subtracting 360 while the value is above 360.
        const int rest = degrees % 360;
        return rest == 0 ? 360 : rest;
    }
    return degrees;
}

RotatedPlacement placeRotatedText(int textWidth, int cellHeight, int rotation) noexcept {
    const double w = textWidth;
    const double h = cellHeight;
    const double r = radians(rotation);
    RotatedPlacement placement;
    // Each quarter turn brings other corners of the text to the box's left and top edges. Text of
    // 100 by 20 starts at (0, 100) for 90 degrees, (100, 20) for 180, (20, 0) for 270 and (0, 0)
    // for 360.
    if (rotation > 0 && rotation <= 90) {
        placement.dy = truncToInt(w * std::sin(r));
    } else if (rotation > 90 && rotation <= 180) {
        placement.dx = truncToInt(-w * std::cos(r));
        placement.dy = truncToInt(w * std::sin(r) + h * std::cos(radians(180 - rotation)));
    } else if (rotation > 180 && rotation <= 270) {
        placement.dx = truncToInt(-w * std::cos(r) + h * std::sin(radians(rotation - 180)));
        placement.dy = truncToInt(h * std::sin(radians(270 - rotation)));
    } else if (rotation > 270 && rotation <= 360) {
        placement.dx = truncToInt(h * std::sin(radians(360 - rotation)));
    }
    // The terms are cut separately: 100 by 21 at 45 degrees gives 70 + 14 = 84, although the exact
    // sum is 85.56.
    placement.boxWidth = std::abs(truncToInt(w * std::cos(r))) + std::abs(truncToInt(h * std::sin(r)));
    placement.boxHeight = std::abs(truncToInt(w * std::sin(r))) + std::abs(truncToInt(h * std::cos(r)));
    return placement;
}

int rotatedAlignmentShift(Label3D::Alignment alignment, int labelWidth, int boxWidth) noexcept {
    switch (alignment) {
        case Label3D::Alignment::Center:
            // Negative when the text is wider than the label, so it sticks out on both sides.
            return (labelWidth - boxWidth) / 2;
        case Label3D::Alignment::Right:
            return labelWidth - boxWidth;
        case Label3D::Alignment::Left:
            break;
    }
    return 0;
}

std::vector<EffectCopy> effectCopies(Label3D::Style style, int shadowOffset) {
    using enum EffectColour;
    switch (style) {
        case Label3D::Style::Raised:
            return {{1, 1, Shadow}};
        case Label3D::Style::Embossed:
            return {{1, 1, Shadow}, {-1, -1, Highlight}};
        case Label3D::Style::Recessed:
            return {{1, 1, Highlight}};
        case Label3D::Style::Engraved:
            return {{1, 1, Highlight}, {-1, -1, Shadow}};
        case Label3D::Style::Shadow:
            return {{shadowOffset, shadowOffset, Shadow}};
        case Label3D::Style::None:
            break;
    }
    return {};
}

std::vector<BevelLine> bevelLines(int left, int top, int right, int bottom) {
    std::vector<BevelLine> lines;
    // The guards keep a side without length from becoming a line with reversed ends. For 0, 0, 9,
    // 4 the top runs from (0, 0) to (8, 0).
    if (right > left)
        lines.push_back({QLine(left, top, right - 1, top), true});
    if (bottom > top)
        lines.push_back({QLine(left, top, left, bottom - 1), true});
    if (bottom > top)
        lines.push_back({QLine(right, bottom, right, top + 1), false});
    if (right > left)
        lines.push_back({QLine(right, bottom, left + 1, bottom), false});
    return lines;
}
