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

    m_panel = makeTextPanel(this, QRect(8, 8, 312, 225));
    // Its own font, of the same face and size as the window's.
    m_memo = makeInfoMemo(m_panel, QRect(8, 8, 297, 209), sansSerifFont(11));
    fillInfoMemo(m_memo, licenceLines());
    // The check mark alone says OK here.
    m_okButton = makeOkButton(this, QRect(124, 243, 81, 25), QString());

    setTabOrder(m_memo, m_okButton);
    m_memo->setFocus();
}
