#include "TLicence.h"

#include <QPlainTextEdit>

#include "InfoFonts.h"
#include "InfoMemo.h"
#include "InfoWindowFrame.h"
#include "LicenceText.h"
#include "OkButton.h"
#include "TBevelPanel.h"
#include "TBouton.h"

TLicence::TLicence(QWidget* owner) : QDialog(owner) {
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
