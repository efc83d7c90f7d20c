#pragma once

#include <QRect>
#include <QString>

class QWidget;
class HoverButton;

// The closing button of the information windows: check-mark glyph, default and cancel button,
// modal result OK.
[[nodiscard]] HoverButton* makeOkButton(QWidget* window, const QRect& geometry, const QString& caption);
