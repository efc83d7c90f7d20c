#pragma once

#include <QPoint>
#include <QSize>

class QWidget;

// Top-left corner that centres a window of the given outer size on a screen of the given size;
// integer halves truncate toward zero, so a window larger than the screen starts off-screen.
[[nodiscard]] constexpr QPoint screenCentredTopLeft(QSize screen, QSize window) {
    return {(screen.width() - window.width()) / 2, (screen.height() - window.height()) / 2};
}

// Moves the window to the middle of the primary screen, by its outer size.
void centreOnPrimaryScreen(QWidget* window);
