#pragma once

#include <QPixmap>
#include <QRect>
#include <QString>

class QDialog;
class HoverButton;

// The closing button of the information windows and its picture.

// The picture: 36 x 18 pixels holding two 18 x 18 images side by side, a green check mark
// (normal) and the same mark greyed (disabled).
inline constexpr int okGlyphCell = 18;
[[nodiscard]] QPixmap okGlyph();

// The button, with the check mark and `caption` (none: the mark alone): the window's default
// button, which Enter presses, and a click on it accepts the window. Escape rejects the window as
// in any dialog; both close it.
[[nodiscard]] HoverButton* makeOkButton(QDialog* window, const QRect& geometry, const QString& caption);
