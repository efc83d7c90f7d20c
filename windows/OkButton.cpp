#include "OkButton.h"

#include <QDialog>
#include <QWidget>

#include "OkGlyph.h"
#include "TBouton.h"

TBouton* makeOkButton(QWidget* window, const QRect& geometry, const QString& caption) {
    auto* button = new TBouton(window);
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
