#include "TBouton.h"

#include <algorithm>

#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QShortcut>

TBouton::TBouton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("Bouton"));
    // Connected first so the dialog's result is set before any handler the owner adds.
    connect(this, &QPushButton::clicked, this, &TBouton::closeDialog);
    connect(this, &QPushButton::pressed, this, [this] { showPressedGlyph(true); });
    connect(this, &QPushButton::released, this, [this] { showPressedGlyph(false); });
}

void TBouton::setGlyph(const QPixmap& glyph) {
    m_glyph = glyph;
    rebuildIcon();
}

QPixmap TBouton::glyph() const {
    return m_glyph;
}

void TBouton::setNumGlyphs(int count) {
    count = std::clamp(count, 1, 4);
    if (count == m_numGlyphs)
        return;
    m_numGlyphs = count;
    rebuildIcon();
}

int TBouton::numGlyphs() const {
    return m_numGlyphs;
}

void TBouton::setModalResult(int result) {
    m_modalResult = result;
}

int TBouton::modalResult() const {
    return m_modalResult;
}

void TBouton::setCancel(bool cancel) {
    if (cancel == this->cancel())
        return;
    if (cancel) {
        // A window-wide shortcut is seen before the dialog's own Escape handling (which would reject),
        // and it is inactive while the button is hidden or disabled.
        m_cancelShortcut = new QShortcut(QKeySequence(Qt::Key_Escape), this);
        m_cancelShortcut->setContext(Qt::WindowShortcut);
        connect(m_cancelShortcut, &QShortcut::activated, this, [this] {
            if (isEnabled() && isVisible())
                click();
        });
    } else {
        delete m_cancelShortcut;
        m_cancelShortcut = nullptr;
    }
}

bool TBouton::cancel() const {
    return m_cancelShortcut != nullptr;
}

void TBouton::rebuildIcon() {
    m_restingIcon = QIcon();
    m_pressedImage = QPixmap();
    if (m_glyph.isNull()) {
        setIcon(m_restingIcon);
        return;
    }
    QPixmap sheet = m_glyph;
    if (!sheet.hasAlphaChannel()) {
        const QImage image = sheet.toImage();
        const QRgb seeThrough = image.pixel(0, image.height() - 1);
        sheet.setMask(QBitmap::fromImage(image.createMaskFromColor(seeThrough, Qt::MaskInColor)));
    }
    const int imageWidth = sheet.width() / m_numGlyphs;
    if (imageWidth <= 0) {
        setIcon(m_restingIcon);
        return;
    }
    const auto image = [&](int index) { return sheet.copy(index * imageWidth, 0, imageWidth, sheet.height()); };
    const QPixmap normal = image(0);
    m_restingIcon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    m_restingIcon.addPixmap(normal, QIcon::Active, QIcon::Off);
    // With one image the style greys the disabled look out of the normal one.
    if (m_numGlyphs >= 2)
        m_restingIcon.addPixmap(image(1), QIcon::Disabled, QIcon::Off);
    if (m_numGlyphs >= 3)
        m_pressedImage = image(2);
    if (m_numGlyphs >= 4) {
        m_restingIcon.addPixmap(image(3), QIcon::Normal, QIcon::On);
        m_restingIcon.addPixmap(image(3), QIcon::Active, QIcon::On);
    }
    setIconSize(normal.size());
    setIcon(m_restingIcon);
}

void TBouton::showPressedGlyph(bool pressed) {
    if (m_pressedImage.isNull())
        return;
    setIcon(pressed ? QIcon(m_pressedImage) : m_restingIcon);
}

void TBouton::closeDialog() {
    if (m_modalResult == 0)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(m_modalResult);
}

bool TBouton::hoverEventsFollow() const {
    // Mirrors when the application follows Enter and Leave with HoverEnter and HoverLeave.
    const QWidget* popup = QApplication::activePopupWidget();
    return testAttribute(Qt::WA_Hover) && (popup == nullptr || popup == window());
}

void TBouton::notifyPointerInside(bool inside) {
    if (inside == m_pointerInside)
        return;
    m_pointerInside = inside;
    if (inside)
        emit OnMouseover(this);
    else
        emit OnMouseOut(this);
}

bool TBouton::event(QEvent* event) {
    // The base handles the event first, so the hover look is already updated when the signal fires.
    // When the style tracks hovering, its look changes on the hover events that follow Enter and
    // Leave, so the signal waits for those.
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
    case QEvent::Enter:
        if (!hoverEventsFollow())
            notifyPointerInside(true);
        break;
    case QEvent::HoverEnter:
        notifyPointerInside(true);
        break;
    case QEvent::Leave:
        if (!hoverEventsFollow())
            notifyPointerInside(false);
        break;
    case QEvent::HoverLeave:
        notifyPointerInside(false);
        break;
    default:
        break;
    }
    return handled;
}
