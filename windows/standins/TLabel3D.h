/*
 * Paints a caption from the widget's top left corner, over a filled background unless it is
 * transparent, and in the shadow style over a shifted darker copy of itself. Setters whose value
 * the painting uses store it and ask for a repaint; those with an unnamed parameter drop it and
 * leave the picture as it was.
 */
#pragma once

#include <QColor>
#include <QPaintEvent>
#include <QPainter>
#include <QPalette>
#include <QString>
#include <QWidget>

// Stand-in for the 3-D label while the components library is not there: the same calls, and
// just enough drawing (shadowed text) for the information windows.
class TLabel3D : public QWidget {
    Q_OBJECT

public:
    enum TBorderType { btDefault, btRecessed, btRaised };
    enum TTextStyle { tsNone, tsRaised, tsLightRaised, tsRecessed, tsHeavyRecessed, tsShadow };
    enum TLabelStyle { lsDefault, lsWWWAddress, lsEMailAddress };
    enum TEllipsesStyle { esNone, esEnd, esPath };

    explicit TLabel3D(QWidget* parent = nullptr) : QWidget(parent) {}

    void setCaption(const QString& caption) { m_caption = caption; update(); }
    [[nodiscard]] QString caption() const { return m_caption; }
    void setColor(const QColor& color) { m_color = color; update(); }
    void setTransparent(bool transparent) { m_transparent = transparent; update(); }
    // The size is not derived from the caption: the geometry set from outside decides, and text
    // beyond it is clipped.
    void setAutoSize(bool) {}
    void setBorderColor(const QColor&) {}
    void setBorderPenStyle(Qt::PenStyle) {}
    void setBorderWidth(int) {}
    void setBorder(bool) {}
    void setBorderType(TBorderType) {}
    void setEscapement(int) {}
    void setTextStyle(TTextStyle style) { m_style = style; update(); }
    void setLabelStyle(TLabelStyle) {}
    void setAddress(const QString&) {}
    void setEllipsesStyle(TEllipsesStyle) {}
    void setShift(int shift) { m_shift = shift; update(); }

private:
    void paintEvent(QPaintEvent*) override {
        QPainter painter(this);
        // The fill covers the whole widget, so it has to come before the text.
        if (!m_transparent) {
            painter.fillRect(rect(), m_color);
        }
        painter.setFont(font());
        // This is the one style that changes the drawing; the others, the default tsRaised among
        // them, give plain text.
        if (m_style == tsShadow) {
            painter.setPen(palette().color(QPalette::Dark));
            // Drawn first so that the caption lies on top. A shift of 1 moves the copy one pixel
            // right and down, a negative one left and up.
            painter.drawText(rect().translated(m_shift, m_shift), Qt::AlignLeft | Qt::AlignTop, m_caption);
        }
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(rect(), Qt::AlignLeft | Qt::AlignTop, m_caption);
    }

    QString m_caption;
    QColor m_color = Qt::white;
    bool m_transparent = false;
    TTextStyle m_style = tsRaised;
    int m_shift = 1;
};
