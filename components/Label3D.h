#pragma once

#include <QColor>
#include <QString>
#include <QWidget>

class QPainter;

// A label whose caption can look raised, recessed or shadowed, be rotated by whole degrees, sit in
// a plain or bevelled frame, be shortened with an ellipsis, or act as a web or e-mail link with a
// hover look. Without a background unless it is made opaque (transparent off).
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
    Q_PROPERTY(BorderShape borderShape READ borderShape WRITE setBorderShape)
    Q_PROPERTY(int rotation READ rotation WRITE setRotation)
    Q_PROPERTY(Style textStyle READ textStyle WRITE setTextStyle)
    Q_PROPERTY(Link link READ link WRITE setLink)
    Q_PROPERTY(QString address READ address WRITE setAddress)
    Q_PROPERTY(Elision elision READ elision WRITE setElision)
    Q_PROPERTY(int shadowOffset READ shadowOffset WRITE setShadowOffset)
    Q_PROPERTY(Alignment alignment READ alignment WRITE setAlignment)
    Q_PROPERTY(bool autoSize READ autoSize WRITE setAutoSize)
    Q_PROPERTY(QString caption READ caption WRITE setCaption)
    Q_PROPERTY(QColor backgroundColor READ backgroundColor WRITE setBackgroundColor)
    Q_PROPERTY(TextLayout textLayout READ textLayout WRITE setTextLayout)
    Q_PROPERTY(bool showsMnemonic READ showsMnemonic WRITE setShowsMnemonic)
    Q_PROPERTY(bool transparent READ transparent WRITE setTransparent)
    Q_PROPERTY(bool wordWrap READ wordWrap WRITE setWordWrap)

public:
    // The frame drawn when border is on: a plain outline in borderColor, or a two-colour bevel.
    enum class BorderShape : quint8 { Outline = 0, Recessed = 1, Raised = 2 };
    Q_ENUM(BorderShape)
    // The 3-D look of the caption, from the copies drawn under it (see effectCopies()).
    enum class Style : quint8 {
        None = 0,
        Raised = 1,    // a dark copy below right
        Embossed = 2,  // a dark copy below right and a light one above left
        Recessed = 3,  // a light copy below right
        Engraved = 4,  // a light copy below right and a dark one above left
        Shadow = 5     // a dark copy shadowOffset pixels below right
    };
    Q_ENUM(Style)
    // What a click on the label opens: nothing, its address, or "mailto:" and its address.
    enum class Link : quint8 { None = 0, WebAddress = 1, EmailAddress = 2 };
    Q_ENUM(Link)
    // How a caption that does not fit is shortened: not at all, at its end, or before its last
    // path separator.
    enum class Elision : quint8 { None = 0, End = 1, Path = 2 };
    Q_ENUM(Elision)
    enum class Alignment : quint8 { Left = 0, Right = 1, Center = 2 };
    Q_ENUM(Alignment)
    // Where upright text sits from top to bottom; Center and Bottom keep it on one line.
    enum class TextLayout : quint8 { Top = 0, Center = 1, Bottom = 2 };
    Q_ENUM(TextLayout)

    explicit Label3D(QWidget* parent = nullptr);

    QString caption() const;
    void setCaption(const QString& caption);
    QColor backgroundColor() const;
    void setBackgroundColor(const QColor& color);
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
    BorderShape borderShape() const;
    void setBorderShape(BorderShape type);
    // Degrees counter-clockwise, kept within 0 ... 360.
    int rotation() const;
    void setRotation(int degrees);
    Style textStyle() const;
    void setTextStyle(Style style);
    Link link() const;
    void setLink(Link style);
    QString address() const;
    void setAddress(const QString& address);
    Elision elision() const;
    void setElision(Elision style);
    int shadowOffset() const;
    void setShadowOffset(int offset);
    Alignment alignment() const;
    void setAlignment(Alignment alignment);
    TextLayout textLayout() const;
    void setTextLayout(TextLayout layout);
    bool wordWrap() const;
    void setWordWrap(bool wordWrap);
    bool showsMnemonic() const;
    void setShowsMnemonic(bool show);

    // The caption's colour: the palette's WindowText in the active and inactive groups (the
    // disabled group keeps the grey of disabled text).
    QColor fontColor() const;
    void setFontColor(const QColor& color);

    QSize sizeHint() const override;

Q_SIGNALS:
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
    QColor m_backgroundColor;  // invalid: the palette's window colour, as a label that follows its parent's colour
    bool m_transparent = true;
    bool m_autoSize = true;
    QColor m_borderColor = Qt::red;
    Qt::PenStyle m_borderPenStyle = Qt::SolidLine;
    int m_borderWidth = 1;
    bool m_border = false;
    BorderShape m_borderShape = BorderShape::Outline;
    int m_rotation = 0;
    Style m_textStyle = Style::Raised;
    Link m_link = Link::None;
    QString m_address;
    Elision m_elision = Elision::None;
    int m_shadowOffset = 1;
    Alignment m_alignment = Alignment::Left;
    TextLayout m_textLayout = TextLayout::Top;
    bool m_wordWrap = false;
    bool m_showsMnemonic = true;

    QColor m_hoverColor = Qt::red;
    QColor m_savedFontColor;
    bool m_pressed = false;
};
