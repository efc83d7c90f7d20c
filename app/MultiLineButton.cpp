/*
 * Lays a word-wrapped label over the button, whose own text stays empty, so the caption is read
 * from and written to the label. The wanted colour is kept apart from the one shown:
 * setCaptionColour() and each palette or style change lead to showCaptionColour(), which works out
 * a readable colour from the button's face and puts it in the label's palette.
 */
#include "app/MultiLineButton.h"

#include <QEvent>
#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

#include "components/ReadableColour.h"

MultiLineButton::MultiLineButton(QWidget* parent) : EnterClickButton(QString(), parent), m_label(new QLabel(this)) {
    m_label->setObjectName(QStringLiteral("caption"));
    // Keeps a caption that looks like markup from being drawn as rich text.
    m_label->setTextFormat(Qt::PlainText);
    m_label->setWordWrap(true);
    m_label->setAlignment(Qt::AlignCenter);
    // A child takes its parent's text role, which for a button is ButtonText: the caption's own
    // colour is its WindowText.
    m_label->setForegroundRole(QPalette::WindowText);
    // Clicks and hover belong to the button underneath.
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 4, 8, 4);
    layout->addWidget(m_label);
}

QString MultiLineButton::caption() const {
    return m_label->text();
}

void MultiLineButton::setCaption(const QString& caption) {
    if (caption == m_label->text()) {
        return;
    }
    m_label->setText(caption);
}

void MultiLineButton::setCaptionColour(const QColor& colour) {
    if (colour == m_wantedColour) {
        return;
    }
    m_wantedColour = colour;
    showCaptionColour();
}

QColor MultiLineButton::shownCaptionColour() const {
    return m_label->palette().color(QPalette::Active, QPalette::WindowText);
}

void MultiLineButton::changeEvent(QEvent* event) {
    EnterClickButton::changeEvent(event);
    if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) {
        showCaptionColour();
    }
}

void MultiLineButton::showCaptionColour() {
    // Until a valid colour is asked for, the label keeps the palette it has.
    if (!m_wantedColour.isValid()) {
        return;
    }
    const QPalette face = palette();
    const QColor colour = readableOn(face.color(QPalette::Active, QPalette::Button), m_wantedColour,
                                     {face.color(QPalette::Active, QPalette::Link)});
    QPalette caption = m_label->palette();
    if (caption.color(QPalette::Active, QPalette::WindowText) == colour &&
        caption.color(QPalette::Inactive, QPalette::WindowText) == colour) {
        return;
    }
    // The Disabled group is left untouched, so the caption of a disabled button keeps the grey of
    // its palette. Active and Inactive get the same colour, so it stays put when the window loses
    // the focus.
    caption.setColor(QPalette::Active, QPalette::WindowText, colour);
    caption.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    m_label->setPalette(caption);
}
