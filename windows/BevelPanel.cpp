/*
 * Paints a flat panel in three layers: the fill, a sunken bevel on the outermost pixels and a
 * raised one just inside it. The bevel colours come from the widget's palette, the fill from
 * setColor().
 */
#include "windows/BevelPanel.h"

#include <QPaintEvent>
#include <QPainter>
#include <QPalette>

namespace {

// Top and left in one colour, bottom and right in the other, on the rectangle's edge pixels.
void drawBevel(QPainter& painter, const QRect& r, const QColor& topLeft, const QColor& bottomRight) {
    painter.setPen(topLeft);
    painter.drawLine(r.topLeft(), r.topRight());
    painter.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, this colour also takes the two corners the sides share, top right and bottom
    // left.
    painter.setPen(bottomRight);
    painter.drawLine(r.bottomRight(), r.topRight());
    painter.drawLine(r.bottomRight(), r.bottomLeft());
}

}  // namespace

BevelPanel::BevelPanel(QWidget* parent) : QWidget(parent) {}

void BevelPanel::setColor(const QColor& color) {
    if (color == m_color) {
        return;
    }
    m_color = color;
    update();
}

void BevelPanel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    painter.fillRect(rect(), m_color);
    const QColor shadow = palette().color(QPalette::Dark);
    const QColor highlight = palette().color(QPalette::Light);
    const QRect outer = rect();
    drawBevel(painter, outer, shadow, highlight);
    // One pixel further in with the colours swapped, which turns lowered into raised.
    drawBevel(painter, outer.adjusted(1, 1, -1, -1), highlight, shadow);
}
