#include "components/DividerLine.h"

#include <QMouseEvent>
#include <QPainter>

#include "components/DividerLineGeometry.h"

namespace {

// Fixed colours on purpose: the divider keeps its look whatever the desktop colour scheme.
const QColor GreyLine(0x80, 0x80, 0x80);
const QColor WhiteLine(0xFF, 0xFF, 0xFF);

}  // namespace

DividerLine::DividerLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DLine"));
    resize(200, 50);
}

DividerLine::Direction DividerLine::direction() const {
    return m_direction;
}

void DividerLine::setDirection(Direction direction) {
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

DividerLine::RailStyle DividerLine::railStyle() const {
    return m_railStyle;
}

void DividerLine::setRailStyle(RailStyle railStyle) {
    if (railStyle == m_railStyle)
        return;
    m_railStyle = railStyle;
    update();
}

QSize DividerLine::sizeHint() const {
    // The divider is placed at a fixed size; a layout should keep it.
    return size();
}

void DividerLine::paintEvent(QPaintEvent* /*event*/) {
    const DividerLines lines = dividerLines(m_direction, m_railStyle, width(), height());
    QPainter painter(this);
    const auto drawLine = [&](int at, const QColor& colour) {
        if (m_direction == drHoriz)
            painter.fillRect(QRect(0, at, width(), 1), colour);
        else
            painter.fillRect(QRect(at, 0, 1, height()), colour);
    };
    // Grey first, white second: where both fall on the same pixels the white one wins.
    if (lines.grey)
        drawLine(*lines.grey, GreyLine);
    if (lines.white)
        drawLine(*lines.white, WhiteLine);
}

void DividerLine::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void DividerLine::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        Q_EMIT clicked();
}
