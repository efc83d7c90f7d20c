#include "components/HoverButton.h"

#include <algorithm>

#include <QApplication>
#include <QBitmap>
#include <QEvent>
#include <QIcon>

HoverButton::HoverButton(QWidget* parent) : QPushButton(parent) {
    setObjectName(QStringLiteral("Bouton"));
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

void HoverButton::setGlyphCount(int count) {
    count = std::clamp(count, 1, 4);
    if (count == m_glyphCount)
        return;
    m_glyphCount = count;
    rebuildIcon();
}

int HoverButton::glyphCount() const {
    return m_glyphCount;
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
    const int imageWidth = sheet.width() / m_glyphCount;
    if (imageWidth <= 0) {
        setIcon(m_restingIcon);
        return;
    }
    const auto image = [&](int index) { return sheet.copy(index * imageWidth, 0, imageWidth, sheet.height()); };
    const QPixmap normal = image(0);
    m_restingIcon.addPixmap(normal, QIcon::Normal, QIcon::Off);
    m_restingIcon.addPixmap(normal, QIcon::Active, QIcon::Off);
    // With one image the style greys the disabled look out of the normal one.
    if (m_glyphCount >= 2)
        m_restingIcon.addPixmap(image(1), QIcon::Disabled, QIcon::Off);
    if (m_glyphCount >= 3)
        m_pressedImage = image(2);
    if (m_glyphCount >= 4) {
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
