#include "components/DividerLine.h"

#include <QMouseEvent>
#include <QPainter>

namespace {

// Fixed colours on purpose: the divider keeps its look whatever the desktop colour scheme.
const QColor GreyLine(0x80, 0x80, 0x80);
const QColor WhiteLine(0xFF, 0xFF, 0xFF);

constexpr int PenWidth = 1;

std::optional<int> whiteOffset(DividerLine::Shape shape) noexcept {
    switch (shape) {
        case DividerLine::Shape::Sunken:
            return 1;
        case DividerLine::Shape::SunkenWithGap:
            return 2;
        case DividerLine::Shape::Raised:
            return -1;
        case DividerLine::Shape::RaisedWithGap:
            return -2;
        case DividerLine::Shape::Single:
            break;
    }
    return std::nullopt;
}

}  // namespace

DividerLines dividerLines(Qt::Orientation orientation, DividerLine::Shape shape, int width, int height) noexcept {
    int across = 0;
    switch (orientation) {
        case Qt::Horizontal:
            across = height;
            break;
        case Qt::Vertical:
            across = width;
            break;
        default:
            return {};
    }
    // C++ division truncates toward zero, so a zero size still gives 0 and not -1.
    const int centre = (across - PenWidth) / 2;
    DividerLines lines{centre, std::nullopt};
    if (const auto offset = whiteOffset(shape))
        lines.white = centre + *offset;
    return lines;
}

DividerLine::DividerLine(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("DLine"));
    resize(200, 50);
}

Qt::Orientation DividerLine::orientation() const {
    return m_orientation;
}

void DividerLine::setOrientation(Qt::Orientation orientation) {
    if (orientation == m_orientation)
        return;
    m_orientation = orientation;
    update();
}

DividerLine::Shape DividerLine::shape() const {
    return m_shape;
}

void DividerLine::setShape(Shape shape) {
    if (shape == m_shape)
        return;
    m_shape = shape;
    update();
}

QSize DividerLine::sizeHint() const {
    // The divider is placed at a fixed size; a layout should keep it.
    return size();
}

void DividerLine::paintEvent(QPaintEvent* /*event*/) {
    const DividerLines lines = dividerLines(m_orientation, m_shape, width(), height());
    QPainter painter(this);
    const auto drawLine = [&](int at, const QColor& colour) {
        if (m_orientation == Qt::Horizontal)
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
