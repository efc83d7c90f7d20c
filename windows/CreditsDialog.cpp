#include "windows/CreditsDialog.h"

#include <QPlainTextEdit>

#include "components/HoverButton.h"
#include "windows/BevelPanel.h"
#include "windows/CreditsText.h"
#include "windows/InfoMemo.h"
#include "windows/InfoWindowFrame.h"
#include "windows/OkButton.h"

CreditsDialog::CreditsDialog(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Credits"));
    setUpInfoWindow(this, QStringLiteral("Credits"), QSize(385, 288));

    Panel1 = makeTextPanel(this, QRect(8, 8, 369, 225));
    Memo1 = makeInfoMemo(Panel1, QRect(8, 8, 353, 209), font());
    fillInfoMemo(Memo1, creditsLines());
    Bouton1 = makeOkButton(this, QRect(148, 243, 89, 25), QStringLiteral("OK"));

    setTabOrder(Memo1, Bouton1);
    Memo1->setFocus();
}
