/*
 * Paints a 32 x 32 emblem in code, and for the program's logo prefers the application's window
 * icon, using the painted one only when no icon is set.
 */
#include "windows/QuintolaneLogo.h"

#include <QApplication>
#include <QColor>
#include <QIcon>
#include <QImage>
#include <QPainter>
#include <QPen>
#include <QRectF>

QPixmap quintolaneLogo() {
    QImage image(32, 32, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    painter.setPen(QPen(QColor(80, 0, 80), 1.0));
    painter.setBrush(QColor(128, 0, 128));
    // The half-pixel inset keeps the one-pixel outline sharp and uncut: its edges run at 0.5 and
    // 31.5, so the stroke fills exactly the first and the last pixel.
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31, 31), 6, 6);

    // Branches first, so the persons sit on top of them.
    painter.setPen(QPen(QColor(255, 230, 120), 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(9, 10), QPointF(23, 10));
    painter.drawLine(QPointF(16, 10), QPointF(16, 22));

    painter.setPen(QPen(QColor(60, 0, 60), 1.0));
    painter.setBrush(Qt::white);
    painter.drawEllipse(QPointF(9, 10), 4.5, 4.5);
    painter.drawEllipse(QPointF(23, 10), 4.5, 4.5);
    painter.setBrush(QColor(255, 230, 120));
    painter.drawEllipse(QPointF(16, 23), 5, 5);

    // The painter is still alive at the return, so it has to finish before the image is converted.
    painter.end();
    return QPixmap::fromImage(image);
}

QPixmap programLogo() {
    const QIcon icon = QApplication::windowIcon();
    if (icon.isNull()) {
        return quintolaneLogo();
    }
    return icon.pixmap(QSize(32, 32));
}
