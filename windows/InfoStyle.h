#pragma once

#include <QFont>
#include <QPoint>
#include <QSize>

class QWidget;

// What the information windows share in look and place: the faces they were drawn with, or the
// desktop's nearest kind where a face is missing, always at the given character height in pixels;
// and their place in the middle of the screen.

// "MS Sans Serif", else the desktop's sans-serif face.
[[nodiscard]] QFont sansSerifFont(int pixelSize);
// "Tahoma" bold, else the desktop's sans-serif face in bold.
[[nodiscard]] QFont boldTitleFont(int pixelSize);
// "Lucida Console", else the desktop's monospaced face: the value block needs fixed widths so
// that its colons line up.
[[nodiscard]] QFont monospacedFont(int pixelSize, bool bold = false);

// Top-left corner that centres a window of the given outer size on a screen of the given size;
// integer halves truncate toward zero, so a window larger than the screen starts off-screen.
[[nodiscard]] constexpr QPoint screenCentredTopLeft(QSize screen, QSize window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

// Moves the window to the middle of the primary screen, by its outer size.
void centreOnPrimaryScreen(QWidget* window);
