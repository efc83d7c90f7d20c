#include "windows/LicenceDialog.h"

#include <QPlainTextEdit>

#include "components/HoverButton.h"
#include "windows/BevelPanel.h"
#include "windows/InfoFonts.h"
#include "windows/InfoMemo.h"
#include "windows/InfoWindowFrame.h"
#include "windows/LicenceText.h"
#include "windows/OkButton.h"

LicenceDialog::LicenceDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Licence"));
    setUpInfoWindow(this, QStringLiteral("Licence"), QSize(328, 288));

    Panel1 = makeTextPanel(this, QRect(8, 8, 312, 225));
    // Its own font, of the same face and size as the window's.
    Memo1 = makeInfoMemo(Panel1, QRect(8, 8, 297, 209), sansSerifFont(11));
    fillInfoMemo(Memo1, licenceLines());
    // The check mark alone says OK here.
    Bouton1 = makeOkButton(this, QRect(124, 243, 81, 25), QString());

    setTabOrder(Memo1, Bouton1);
    Memo1->setFocus();
}
