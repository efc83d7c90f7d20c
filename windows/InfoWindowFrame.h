#pragma once

#include <QRect>
#include <QSize>
#include <QString>

class QDialog;
class BevelPanel;

// What the credits and licence windows share: a fixed-size window with close and minimise
// only, the desktop's sans-serif face, centred on the screen.
void setUpInfoWindow(QDialog* window, const QString& title, QSize clientSize);

// The tinted panel that holds the text box.
[[nodiscard]] BevelPanel* makeTextPanel(QDialog* window, const QRect& geometry);
