#include "app/MultiLineButton.h"

#include <QLabel>
#include <QPalette>
#include <QVBoxLayout>

MultiLineButton::MultiLineButton(QWidget* parent) : EnterClickButton(QString(), parent), m_label(new QLabel(this)) {
    m_label->setObjectName(QStringLiteral("caption"));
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
    QPalette palette = m_label->palette();
    if (palette.color(QPalette::Active, QPalette::WindowText) == colour) {
        return;
    }
    palette.setColor(QPalette::Active, QPalette::WindowText, colour);
    palette.setColor(QPalette::Inactive, QPalette::WindowText, colour);
    m_label->setPalette(palette);
}
