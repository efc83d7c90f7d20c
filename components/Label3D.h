#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// A label whose caption can look raised, recessed or shadowed, be rotated by whole degrees, sit in
// a plain or bevelled frame, be shortened with an ellipsis, or act as a web or e-mail link with a
// hover look. Without a background unless Transparent is switched off.
//
// Colours: the caption's own colour is the palette's WindowText (fontColor()); the dark copies use
// the palette's Dark, the light copies its Light, and a disabled label's main text the Disabled
// WindowText, so that they follow the desktop's colour scheme as the system colours do.
class Label3D : public QWidget {
    Q_OBJECT
    Q_PROPERTY(QColor borderColor READ borderColor WRITE setBorderColor)
    Q_PROPERTY(Qt::PenStyle borderPenStyle READ borderPenStyle WRITE setBorderPenStyle)
    Q_PROPERTY(int borderWidth READ borderWidth WRITE setBorderWidth)
    Q_PROPERTY(bool border READ border WRITE setBorder)
    Q_PROPERTY(BorderType borderType READ borderType WRITE setBorderType)
    Q_PROPERTY(int escapement READ escapement WRITE setEscapement)
    Q_PROPERTY(TextStyle textStyle READ textStyle WRITE setTextStyle)
    Q_PROPERTY(LabelStyle labelStyle READ labelStyle WRITE setLabelStyle)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(EllipsesStyle ellipsesStyle READ ellipsesStyle WRITE setEllipsesStyle)
    Q_PROPERTY(int shift READ shift WRITE setShift)
    Q_PROPERTY(Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor color READ color WRITE setColor)
    Q_PROPERTY(TextLayout textLayout READ textLayout WRITE setTextLayout)
    Q_PROPERTY(bool showAccelChar READ showAccelChar WRITE setShowAccelChar)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

public:
    enum BorderType : quint8 { btDefault = 0, btRecessed = 1, btRaised = 2 };
    Q_ENUM(BorderType)
    enum TextStyle : quint8 {
        tsNone = 0,
        tsRaised = 1,
        tsLightRaised = 2,
        tsRecessed = 3,
        tsHeavyRecessed = 4,
        tsShadow = 5
    };
    Q_ENUM(TextStyle)
    enum LabelStyle : quint8 { lsDefault = 0, lsWWWAddress = 1, lsEMailAddress = 2 };
    Q_ENUM(LabelStyle)
    enum EllipsesStyle : quint8 { esNone = 0, esEnd = 1, esPath = 2 };
    Q_ENUM(EllipsesStyle)
    enum Alignment : quint8 { taLeftJustify = 0, taRightJustify = 1, taCenter = 2 };
    Q_ENUM(Alignment)
    enum TextLayout : quint8 { tlTop = 0, tlCenter = 1, tlBottom = 2 };
    Q_ENUM(TextLayout)

    explicit Label3D(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    QColor color() const;
    void setColor(const QColor& color);
    bool transparent() const;
    void setTransparent(bool transparent);
    bool autoSize() const;
    void setAutoSize(bool autoSize);
    QColor borderColor() const;
    void setBorderColor(const QColor& color);
    Qt::PenStyle borderPenStyle() const;
    void setBorderPenStyle(Qt::PenStyle style);
    int borderWidth() const;
    void setBorderWidth(int width);
    bool border() const;
    void setBorder(bool border);
    BorderType borderType() const;
    void setBorderType(BorderType type);
    int escapement() const;
    void setEscapement(int degrees);
    TextStyle textStyle() const;
    void setTextStyle(TextStyle style);
    LabelStyle labelStyle() const;
    void setLabelStyle(LabelStyle style);
    QString address() const;
    void setAddress(const QString& address);
    EllipsesStyle ellipsesStyle() const;
    void setEllipsesStyle(EllipsesStyle style);
    int shift() const;
    void setShift(int shift);
    Alignment alignment() const;
    void setAlignment(Alignment alignment);
    TextLayout textLayout() const;
    void setTextLayout(TextLayout layout);
    bool wordWrap() const;
    void setWordWrap(bool wordWrap);
    bool showAccelChar() const;
    void setShowAccelChar(bool show);

    // The caption's colour: the palette's WindowText in the active and inactive groups (the
    // disabled group keeps the grey of disabled text).
    QColor fontColor() const;
    void setFontColor(const QColor& color);

    QSize sizeHint() const override;

signals:
    void entered();
    void left();
    void clicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    [[nodiscard]] bool isLink() const;
    [[nodiscard]] int textFlags() const;
    [[nodiscard]] QSize measuredSize() const;
    void adjustBounds();
    void click();
    void drawFrame(QPainter& painter) const;
    void drawCaption(QPainter& painter) const;
    void drawText(QPainter& painter, const QRect& rect, const QColor& colour) const;
    void drawRotatedText(QPainter& painter, const QRect& rect, const QColor& colour) const;
    [[nodiscard]] QString shortenedCaption(const QRect& rect, int flags) const;

    QString m_caption;
    QColor m_color;  // invalid: the palette's window colour, as a label that follows its parent's colour
    bool m_transparent = true;
    bool m_autoSize = true;
    QColor m_borderColor = Qt::red;
    Qt::PenStyle m_borderPenStyle = Qt::SolidLine;
    int m_borderWidth = 1;
    bool m_border = false;
    BorderType m_borderType = btDefault;
    int m_escapement = 0;
    TextStyle m_textStyle = tsRaised;
    LabelStyle m_labelStyle = lsDefault;
    QString m_address;
    EllipsesStyle m_ellipsesStyle = esNone;
    int m_shift = 1;
    Alignment m_alignment = taLeftJustify;
    TextLayout m_textLayout = tlTop;
    bool m_wordWrap = false;
    bool m_showAccelChar = true;

    QColor m_hoverColor = Qt::red;
    QColor m_savedFontColor;
    bool m_pressed = false;
};
