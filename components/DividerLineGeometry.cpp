/*
 * Turns a divider's direction, style and size into line positions: the size across the divider
 * gives the grey line, and the style shifts the white one from there.
 */
#include "components/DividerLineGeometry.h"

namespace {

constexpr int PenWidth = 1;

std::optional<int> whiteOffset(DividerLine::RailStyle railStyle) noexcept {
    switch (railStyle) {
        case DividerLine::stSunken:
            return 1;
        case DividerLine::stSunkenPlus:
            return 2;
        case DividerLine::stRaised:
            return -1;
        case DividerLine::stRaisedPlus:
            return -2;
        case DividerLine::stNone:
            break;
    }
    // Empty rather than 0, since an offset of 0 would put a white line on top of the grey one.
    return std::nullopt;
}

}  // namespace

DividerLines dividerLines(DividerLine::Direction direction, DividerLine::RailStyle railStyle, int width,
                          int height) noexcept {
    int across = 0;
    switch (direction) {
        case DividerLine::drHoriz:
            across = height;
            break;
        case DividerLine::drVert:
            across = width;
            break;
        default:
            return {};
    }
    // C++ division truncates toward zero, so a zero size still gives 0 and not -1.
    const int centre = (across - PenWidth) / 2;
    DividerLines lines{centre, std::nullopt};
    // A vertical divider 10 wide with stSunkenPlus has grey at 4 and white at 6; the sum is not
    // clamped to the width.
    if (const auto offset = whiteOffset(railStyle))
        lines.white = centre + *offset;
    return lines;
}
