#pragma once

#include <QPixmap>
#include <QPointer>
#include <QPushButton>

// The push button with a picture used to close the information windows. Besides the glyph and
// the dialog roles it reports, once per crossing of its edge, that the pointer entered or left it;
// the signal comes after the button has taken on (or dropped) its own hover look.
class HoverButton : public QPushButton {
    Q_OBJECT
    Q_PROPERTY(QPixmap glyph READ glyph WRITE setGlyph)
    Q_PROPERTY(int numGlyphs READ numGlyphs WRITE setNumGlyphs)
    Q_PROPERTY(int modalResult READ modalResult WRITE setModalResult)
    Q_PROPERTY(bool cancel READ cancel WRITE setCancel)

public:
    explicit HoverButton(QWidget* parent = nullptr);

    // The glyph holds NumGlyphs images of equal width side by side: normal, disabled, pressed and
    // checked, in that order. Without an alpha channel the colour of its bottom-left pixel is see-through.
    void setGlyph(const QPixmap& glyph);
    QPixmap glyph() const;
    void setNumGlyphs(int count);  // 1 to 4
    int numGlyphs() const;
    // On click, when not 0 and the button's window is a dialog, the dialog closes with this result.
    void setModalResult(int result);
    int modalResult() const;
    // Escape in the button's window, when nothing in it took the key, presses the button.
    void setCancel(bool cancel);
    bool cancel() const;

signals:
    // The pointer has crossed the button's edge inwards, or outwards.
    void entered();
    void left();

protected:
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuildIcon();
    void showPressedGlyph(bool pressed);
    void closeDialog();
    [[nodiscard]] bool hoverEventsFollow() const;
    void notifyPointerInside(bool inside);
    void watchWindowKeys();

    QPixmap m_glyph;
    QIcon m_restingIcon;
    QPixmap m_pressedImage;
    int m_numGlyphs = 1;
    int m_modalResult = 0;
    bool m_cancel = false;
    QPointer<QWidget> m_watchedWindow;
    bool m_pointerInside = false;
};
