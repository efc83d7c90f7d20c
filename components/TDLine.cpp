#include "TDLine.h"

#include <QMouseEvent>
#include <QPainter>

#include "DLineGeometry.h"

namespace {

// Fixed colours on purpose: the divider keeps its look whatever the desktop colour scheme.
const QColor GreyLine(0x80, 0x80, 0x80);
const QColor WhiteLine(0xFF, 0xFF, 0xFF);

} // namespace

TDLine::TDLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DLine"));
    resize(200, 50);
}

TDLine::TDLineDirection TDLine::direction() const {
    return m_direction;
}

void TDLine::setDirection(TDLineDirection direction) {
    if (direction == m_direction)
        return;
    m_direction = direction;
    update();
}

TDLine::TDLineRailStyle TDLine::railStyle() const {
    return m_railStyle;
}

void TDLine::setRailStyle(TDLineRailStyle railStyle) {
    if (railStyle == m_railStyle)
        return;
    m_railStyle = railStyle;
    update();
}

QSize TDLine::sizeHint() const {
    // The divider is placed at a fixed size; a layout should keep it.
    return size();
}

void TDLine::paintEvent(QPaintEvent* /*event*/) {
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

void TDLine::mousePressEvent(QMouseEvent* event) {
    m_pressed = event->button() == Qt::LeftButton;
    QWidget::mousePressEvent(event);
}

void TDLine::mouseReleaseEvent(QMouseEvent* event) {
    const bool click = m_pressed && event->button() == Qt::LeftButton && rect().contains(event->position().toPoint());
    m_pressed = false;
    QWidget::mouseReleaseEvent(event);
    if (click)
        emit OnClick(this);
}
