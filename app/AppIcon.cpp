#include "app/AppIcon.h"

#include <array>

#include <QColor>
#include <QPainter>
#include <QPainterPath>
#include <QPolygonF>

namespace {

constexpr std::array kIconSizes = {32, 16, 24, 48, 64, 128, 256};

// An arrow along y from x0 to x1, its head at x1.
void drawArrow(QPainter& painter, qreal x0, qreal x1, qreal y, const QColor& colour) {
    const qreal direction = x1 > x0 ? 1.0 : -1.0;
    painter.setPen(QPen(colour, 2.2, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(x0, y), QPointF(x1 - 2.5 * direction, y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(colour);
    painter.drawPolygon(
        QPolygonF({QPointF(x1, y), QPointF(x1 - 4.5 * direction, y - 3.5), QPointF(x1 - 4.5 * direction, y + 3.5)}));
}

}  // namespace

QImage drawAppIcon(int size) {
    QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    // Drawn on a 32-unit grid, scaled to the size asked for.
    painter.scale(size / 32.0, size / 32.0);

    const QColor navy(0, 0, 128);
    const QColor yellow(255, 214, 0);
    const QColor paper(250, 250, 244);
    const QColor ink(70, 80, 120);

    painter.setPen(Qt::NoPen);
    painter.setBrush(navy);
    painter.drawRoundedRect(QRectF(0.5, 0.5, 31.0, 31.0), 6.0, 6.0);

    // The page, its top right corner folded.
    QPainterPath page;
    page.moveTo(7.0, 4.0);
    page.lineTo(20.0, 4.0);
    page.lineTo(25.0, 9.0);
    page.lineTo(25.0, 28.0);
    page.lineTo(7.0, 28.0);
    page.closeSubpath();
    painter.setBrush(paper);
    painter.drawPath(page);
    painter.setBrush(QColor(200, 200, 215));
    painter.drawPolygon(QPolygonF({QPointF(20.0, 4.0), QPointF(20.0, 9.0), QPointF(25.0, 9.0)}));

    // Two lines of the file and, between them, the arrows that swap their names.
    painter.setPen(QPen(ink, 2.0, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(10.0, 9.0), QPointF(17.0, 9.0));
    painter.drawLine(QPointF(10.0, 24.0), QPointF(21.0, 24.0));
    drawArrow(painter, 10.0, 22.5, 13.5, yellow.darker(115));
    drawArrow(painter, 22.0, 9.5, 19.0, yellow.darker(115));
    painter.end();
    return image;
}

QIcon appIcon() {
    QIcon icon;
    for (int size : kIconSizes) {
        icon.addPixmap(QPixmap::fromImage(drawAppIcon(size)));
    }
    return icon;
}
