#pragma once

#include <initializer_list>

#include <QColor>

// Text colours that stay readable whatever the desktop's palette: a colour the layout asks for is
// kept where it stands out from what lies behind it, and replaced by a near one where it does not
// (navy on the dark grey of a dark style, the palette's light text on a fixed white box).

// The contrast ratio of two colours as WCAG 2 defines it, from 1 (the same) to 21 (black on white).
[[nodiscard]] double contrastRatio(const QColor& first, const QColor& second);

// WCAG's least contrast for ordinary text.
inline constexpr double kReadableContrast = 4.5;

// `wanted` when it reaches kReadableContrast on `background`; else the first of `alternatives`
// that does; else `wanted` made lighter, or darker, whichever `background` calls for, in its own
// hue and saturation, just far enough to reach it.
[[nodiscard]] QColor readableOn(const QColor& background, const QColor& wanted,
                                std::initializer_list<QColor> alternatives = {});
