/*
 * Paints a grey line through the middle of the widget along the chosen direction and, unless the
 * rail style is stNone, a white line parallel to it. The setters store their value and ask for a
 * repaint, where both are read.
 */
#pragma once

#include <QPaintEvent>
#include <QPainter>
#include <QWidget>

// Stand-in for the divider line while the components library is not there.
class TDLine : public QWidget {
    Q_OBJECT

public:
    enum TDLineDirection { drHoriz, drVert };
    enum TDLineRailStyle { stNone, stSunken, stSunkenPlus, stRaised, stRaisedPlus };

    explicit TDLine(QWidget* parent = nullptr) : QWidget(parent) { resize(200, 50); }

    void setDirection(TDLineDirection direction) { m_direction = direction; update(); }
    void setRailStyle(TDLineRailStyle style) { m_rail = style; update(); }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // Pixels count from 0, hence the minus one: a height of 50 gives row 24, a height of 5
        // gives row 2.
        const int c = ((m_direction == drHoriz ? height() : width()) - 1) / 2;
        painter.setPen(QColor(128, 128, 128));
        if (m_direction == drHoriz) {
            painter.drawLine(0, c, width() - 1, c);
        } else {
            painter.drawLine(c, 0, c, height() - 1);
        }
        if (m_rail == stNone) {
            return;
        }
        // The sign picks the side: positive puts the white line below or to the right of the grey
        // one, negative above or to the left. A distance of 2 leaves one pixel free between them.
        const int d = m_rail == stSunken ? 1 : m_rail == stSunkenPlus ? 2 : m_rail == stRaised ? -1 : -2;
        painter.setPen(Qt::white);
        if (m_direction == drHoriz) {
            painter.drawLine(0, c + d, width() - 1, c + d);
        } else {
            painter.drawLine(c + d, 0, c + d, height() - 1);
        }
    }

    TDLineDirection m_direction = drHoriz;
    TDLineRailStyle m_rail = stSunken;
};
