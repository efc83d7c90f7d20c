/*
 * Builds the credits window from the parts shared with the licence window. The frame comes first
 * because it sets the font that the text box then takes over through font().
 */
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

    m_panel = makeTextPanel(this, QRect(8, 8, 369, 225));
    m_memo = makeInfoMemo(m_panel, QRect(8, 8, 353, 209), font());
    // Filled only now, since centring measures the memo's final width and font.
    fillInfoMemo(m_memo, creditsLines());
    m_okButton = makeOkButton(this, QRect(148, 243, 89, 25), QStringLiteral("OK"));

    setTabOrder(m_memo, m_okButton);
    m_memo->setFocus();
}
