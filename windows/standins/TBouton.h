/*
 * A push button that can close its dialog with a preset result and cuts its icon from a strip of
 * equal images. The setters for picture and count both rebuild the icon, so their order does not
 * matter. Escape, once enabled, runs an animated click and so takes the same path as the mouse.
 */
#pragma once

#include <QDialog>
#include <QEnterEvent>
#include <QIcon>
#include <QKeySequence>
#include <QPixmap>
#include <QPushButton>
#include <QShortcut>

// Stand-in for the hover button while the components library is not there.
class TBouton : public QPushButton {
    Q_OBJECT

public:
    explicit TBouton(QWidget* parent = nullptr) : QPushButton(parent) {
        connect(this, &QPushButton::clicked, this, [this] {
            // The window is looked up at the click, not at construction. A result of 0, the
            // default, leaves the dialog open.
            if (auto* dialog = qobject_cast<QDialog*>(window()); dialog && m_modalResult != 0) {
                dialog->done(m_modalResult);
            }
        });
    }

    void setGlyph(const QPixmap& glyph) { m_glyph = glyph; applyGlyph(); }
    void setNumGlyphs(int count) { m_numGlyphs = count; applyGlyph(); }
    void setModalResult(int result) { m_modalResult = result; }
    void setCancel(bool cancel) {
        if (cancel && m_escape == nullptr) {
            // The shortcut is tied to the window the button is in at this moment, so the button
            // needs its final parent before this call.
            m_escape = new QShortcut(QKeySequence(Qt::Key_Escape), window(), [this] { animateClick(); });
        }
    }

Q_SIGNALS:
    void OnMouseover(QObject* sender);
    void OnMouseOut(QObject* sender);

private:
    void enterEvent(QEnterEvent* event) override { QPushButton::enterEvent(event); Q_EMIT OnMouseover(this); }
    void leaveEvent(QEvent* event) override { QPushButton::leaveEvent(event); Q_EMIT OnMouseOut(this); }

    void applyGlyph() {
        // This also keeps a count of 0 away from the division below.
        if (m_glyph.isNull() || m_numGlyphs < 1) {
            setIcon({});
            return;
        }
        // A picture 36 pixels wide with a count of 2 gives cells of 18: pixels 0 to 17 are the
        // normal image, 18 to 35 the disabled one. Further cells are not used.
        const int cell = m_glyph.width() / m_numGlyphs;
        QIcon icon(m_glyph.copy(0, 0, cell, m_glyph.height()));
        if (m_numGlyphs > 1) {
            icon.addPixmap(m_glyph.copy(cell, 0, cell, m_glyph.height()), QIcon::Disabled);
        }
        setIcon(icon);
        setIconSize(QSize(cell, m_glyph.height()));
    }

    QPixmap m_glyph;
    int m_numGlyphs = 1;
    int m_modalResult = 0;
    QShortcut* m_escape = nullptr;
};
