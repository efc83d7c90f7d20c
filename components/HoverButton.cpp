#include "components/HoverButton.h"

#include <algorithm>

#include <QApplication>
#include <QBitmap>
#include <QDialog>
#include <QEvent>
#include <QIcon>
#include <QKeyEvent>

HoverButton::HoverButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("Bouton"));
    // Connected first so the dialog's result is set before any handler the owner adds.
    connect(this, &QPushButton::clicked, this, &HoverButton::closeDialog);
    connect(this, &QPushButton::pressed, this, [this] { showPressedGlyph(true); });
    connect(this, &QPushButton::released, this, [this] { showPressedGlyph(false); });
}

void HoverButton::setGlyph(const QPixmap& glyph) {
    m_glyph = glyph;
    rebuildIcon();
}

QPixmap HoverButton::glyph() const {
    return m_glyph;
}

void HoverButton::setNumGlyphs(int count) {
    count = std::clamp(count, 1, 4);
    if (count == m_numGlyphs)
        return;
    m_numGlyphs = count;
    rebuildIcon();
}

int HoverButton::numGlyphs() const {
    return m_numGlyphs;
}

void HoverButton::setModalResult(int result) {
    m_modalResult = result;
}

int HoverButton::modalResult() const {
    return m_modalResult;
}

void HoverButton::setCancel(bool cancel) {
    if (cancel == m_cancel)
        return;
    m_cancel = cancel;
    watchWindowKeys();
}

bool HoverButton::cancel() const {
    return m_cancel;
}

void HoverButton::watchWindowKeys() {
    QWidget* target = m_cancel ? window() : nullptr;
    if (target == this)
        target = nullptr;
    if (target == m_watchedWindow)
        return;
    if (m_watchedWindow)
        m_watchedWindow->removeEventFilter(this);
    m_watchedWindow = target;
    if (m_watchedWindow)
        m_watchedWindow->installEventFilter(this);
}

bool HoverButton::eventFilter(QObject* watched, QEvent* event) {
    // A key reaches the window only when the focused control left it alone; the window's own
    // Escape handling (a dialog would reject) is then replaced by a press of this button.
    if (m_cancel && watched == m_watchedWindow && event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Escape && key->modifiers() == Qt::NoModifier && isEnabled() && isVisible()) {
            click();
            return true;
        }
    }
    return QPushButton::eventFilter(watched, event);
}

void HoverButton::rebuildIcon() {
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

void HoverButton::showPressedGlyph(bool pressed) {
    if (m_pressedImage.isNull())
        return;
    setIcon(pressed ? QIcon(m_pressedImage) : m_restingIcon);
}

void HoverButton::closeDialog() {
    if (m_modalResult == 0)
        return;
    if (auto* dialog = qobject_cast<QDialog*>(window()))
        dialog->done(m_modalResult);
}

bool HoverButton::hoverEventsFollow() const {
    // Mirrors when the application follows Enter and Leave with HoverEnter and HoverLeave.
    const QWidget* popup = QApplication::activePopupWidget();
    return testAttribute(Qt::WA_Hover) && (popup == nullptr || popup == window());
}

void HoverButton::notifyPointerInside(bool inside) {
    if (inside == m_pointerInside)
        return;
    m_pointerInside = inside;
    if (inside)
        Q_EMIT entered();
    else
        Q_EMIT left();
}

bool HoverButton::event(QEvent* event) {
    // The base handles the event first, so the hover look is already updated when the signal fires.
    // When the style tracks hovering, its look changes on the hover events that follow Enter and
    // Leave, so the signal waits for those.
    const bool handled = QPushButton::event(event);
    switch (event->type()) {
        case QEvent::ParentChange:
        case QEvent::Show:  // also catches an ancestor moved into another window
            watchWindowKeys();
            break;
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
