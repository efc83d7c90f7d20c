/*
 * Gives the credits and licence windows their common frame and tinted panel. Children created
 * after the frame is set up are placed in a window of known size and font.
 */
#include "windows/InfoWindowFrame.h"

#include <QColor>
#include <QDialog>
#include <QRect>

#include "windows/BevelPanel.h"
#include "windows/InfoFonts.h"
#include "windows/WindowPlacement.h"

void setUpInfoWindow(QDialog* window, const QString& title, QSize clientSize) {
    window->setWindowTitle(title);
    // CustomizeWindowHint drops the default title bar buttons, so only those listed appear and
    // there is no maximise button.
    window->setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                           Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    window->setFixedSize(clientSize);
    window->setFont(sansSerifFont(11));
    // Last, because the position is worked out from the size fixed above.
    centreOnPrimaryScreen(window);
}

BevelPanel* makeTextPanel(QDialog* window, const QRect& geometry) {
    auto* panel = new BevelPanel(window);
    panel->setObjectName(QStringLiteral("Panel1"));
    panel->setGeometry(geometry);
    panel->setColor(QColor(223, 223, 227));
    return panel;
}
