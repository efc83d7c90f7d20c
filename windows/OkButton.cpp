#include "windows/OkButton.h"

#include <array>

#include <QColor>
#include <QDialog>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QPen>
#include <QPointF>

#include "components/HoverButton.h"

namespace {

// The mark's three corners in one cell: down to the hollow, then up to the right.
QPainterPath checkMark(QPointF origin) {
    const std::array<QPointF, 3> corners{QPointF(3.5, 9.5), QPointF(7.5, 13.5), QPointF(14.5, 4.5)};
    QPainterPath path(origin + corners[0]);
    path.lineTo(origin + corners[1]);
    path.lineTo(origin + corners[2]);
    return path;
}

void strokeMark(QPainter& painter, QPointF origin, const QColor& colour, qreal width) {
    QPen pen(colour, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(checkMark(origin));
}

}  // namespace

QPixmap okGlyph() {
    QImage image(2 * okGlyphCell, okGlyphCell, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);

    // Normal: a dark green rim under a bright green stroke, so the mark reads on any face.
    const QPointF normal(0, 0);
    strokeMark(painter, normal, QColor(0, 100, 0), 4.0);
    strokeMark(painter, normal, QColor(0, 170, 0), 2.2);

    // Disabled: the usual engraved grey, a white copy one pixel down-right under a grey mark.
    const QPointF disabled(okGlyphCell, 0);
    strokeMark(painter, disabled + QPointF(1, 1), QColor(255, 255, 255), 3.0);
    strokeMark(painter, disabled, QColor(128, 128, 128), 3.0);

    painter.end();
    return QPixmap::fromImage(image);
}

HoverButton* makeOkButton(QDialog* window, const QRect& geometry, const QString& caption) {
    auto* button = new HoverButton(window);
    button->setObjectName(QStringLiteral("Bouton1"));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setGlyph(okGlyph());
    button->setGlyphCount(2);
    button->setDefault(true);
    QObject::connect(button, &QPushButton::clicked, window, &QDialog::accept);
    return button;
}
