/*
 * Works out where a divider's grey line falls from its direction and size, then places the white
 * line, if the style has one, at a signed offset from it.
 */
#include "DLineGeometry.h"

namespace {

constexpr int PenWidth = 1;

std::optional<int> whiteOffset(TDLine::TDLineRailStyle railStyle) noexcept {
    switch (railStyle) {
    case TDLine::stSunken: return 1;
    case TDLine::stSunkenPlus: return 2;
    case TDLine::stRaised: return -1;
    case TDLine::stRaisedPlus: return -2;
    case TDLine::stNone: break;
    }
    return std::nullopt;
}

} // namespace

DividerLines dividerLines(TDLine::TDLineDirection direction, TDLine::TDLineRailStyle railStyle, int width,
                          int height) noexcept {
    int across = 0;
    switch (direction) {
    case TDLine::drHoriz: across = height; break;
    case TDLine::drVert: across = width; break;
    default: return {};
    }
    // C++ division truncates toward zero, so a zero size still gives 0 and not -1.
    const int centre = (across - PenWidth) / 2;
    DividerLines lines{centre, std::nullopt};
    // With height 50 and stRaisedPlus, grey is at 24 and white at 22; with height 1, grey is at 0
    // and white at -2.
    if (const auto offset = whiteOffset(railStyle))
        lines.white = centre + *offset;
    return lines;
}
