/*
 * Leaves the window where it is when there is no primary screen; otherwise the inline helper works
 * out the corner.
 */
#include "windows/WindowPlacement.h"

#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

void centreOnPrimaryScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    window->move(screenCentredTopLeft(screen->geometry().size(), window->frameGeometry().size()));
}
