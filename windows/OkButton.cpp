#include "windows/OkButton.h"

#include <QDialog>
#include <QWidget>

#include "components/HoverButton.h"
#include "windows/OkGlyph.h"

HoverButton* makeOkButton(QWidget* window, const QRect& geometry, const QString& caption) {
    auto* button = new HoverButton(window);
    button->setObjectName(QStringLiteral("Bouton1"));
    button->setGeometry(geometry);
    button->setText(caption);
    button->setGlyph(okGlyph());
    button->setNumGlyphs(2);
    button->setDefault(true);
    button->setCancel(true);
    button->setModalResult(QDialog::Accepted);
    return button;
}
