#pragma once

#include <QPixmap>
#include <QPushButton>

// The push button with a picture used to close the information windows. Besides the glyph it
// reports, once per crossing of its edge, that the pointer entered or left it; the signal comes
// after the button has taken on (or dropped) its own hover look. In a dialog, the dialog's own
// default button and Escape handling apply to it, as to any push button.
class HoverButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int glyphCount READ glyphCount WRITE setGlyphCount)

public:
    explicit HoverButton(QWidget* parent = nullptr);

    // The glyph holds glyphCount images of equal width side by side: normal, disabled, pressed and
    // checked, in that order. Without an alpha channel the colour of its bottom-left pixel is
    // see-through.
    void setGlyph(const QPixmap& glyph);
    QPixmap glyph() const;
    void setGlyphCount(int count);  // 1 to 4
    int glyphCount() const;

Q_SIGNALS:
    // The pointer has crossed the button's edge inwards, or outwards.
    void entered();
    void left();

protected:
    bool event(QEvent* event) override;

private:
    void rebuildIcon();
    void showPressedGlyph(bool pressed);
    [[nodiscard]] bool hoverEventsFollow() const;
    void notifyPointerInside(bool inside);

    QPixmap m_glyph;
    QIcon m_restingIcon;
    QPixmap m_pressedImage;
    int m_glyphCount = 1;
    bool m_pointerInside = false;
};
