#include "windows/TextInfoDialog.h"

#include <cmath>

#include <QColor>
#include <QFontMetricsF>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

#include "components/HoverButton.h"
#include "components/ReadableColour.h"
#include "windows/BevelPanel.h"
#include "windows/InfoStyle.h"
#include "windows/OkButton.h"

namespace {

// The read-only text box: white, a flat single border and a vertical scroll bar only.
QPlainTextEdit* makeMemo(QWidget* parent, const QRect& geometry) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setGeometry(geometry);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setLineWidth(1);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::white);
    // The window-text colour, unless a dark style makes it light: the box stays white, so its
    // text is then black.
    const QColor text = readableOn(Qt::white, palette.color(QPalette::WindowText), {QColor(Qt::black)});
    for (const QPalette::ColorGroup group : {QPalette::Active, QPalette::Inactive}) {
        palette.setColor(group, QPalette::Text, text);
    }
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Dark));
    memo->setPalette(palette);
    memo->setReadOnly(true);
    // Read-only still lets the user select and copy, with the mouse and with the keyboard.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setFocusPolicy(Qt::StrongFocus);
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

// The width the text wraps at, known before the box has been laid out on screen.
int textWidth(const QPlainTextEdit* memo) {
    const int scrollBar = memo->verticalScrollBar()->sizeHint().width();
    const int margins = static_cast<int>(std::ceil(2 * memo->document()->documentMargin()));
    return memo->width() - 2 * memo->frameWidth() - scrollBar - margins;
}

}  // namespace

TextInfoDialog::TextInfoDialog(QWidget* owner, const QString& title, const TextInfoLayout& layout,
                               const std::vector<MemoLine>& lines, const QString& okCaption)
    : QDialog(owner) {
    setWindowTitle(title);
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    setFixedSize(layout.size);
    setFont(sansSerifFont(11));
    centreOnPrimaryScreen(this);

    m_panel = new BevelPanel(this);
    m_panel->setObjectName(QStringLiteral("Panel1"));
    m_panel->setGeometry(layout.panel);
    m_panel->setColor(QColor(223, 223, 227));

    m_memo = makeMemo(m_panel, layout.memo);
    // The lines, centred ones led by the blanks that centre them in the box's text width.
    m_memo->setPlainText(memoText(lines, QFontMetricsF(m_memo->font()), textWidth(m_memo)));
    m_memo->moveCursor(QTextCursor::Start);
    m_memo->verticalScrollBar()->setValue(0);

    m_okButton = makeOkButton(this, layout.button, okCaption);

    setTabOrder(m_memo, m_okButton);
    m_memo->setFocus();
}

TextInfoDialog* makeCreditsWindow(QWidget* owner) {
    auto* window =
        new TextInfoDialog(owner, QStringLiteral("Credits"),
                           {QSize(385, 288), QRect(8, 8, 369, 225), QRect(8, 8, 353, 209), QRect(148, 243, 89, 25)},
                           creditsLines(), QStringLiteral("OK"));
    window->setObjectName(QStringLiteral("Credits"));
    return window;
}

TextInfoDialog* makeLicenceWindow(QWidget* owner) {
    auto* window =
        new TextInfoDialog(owner, QStringLiteral("Licence"),
                           {QSize(328, 288), QRect(8, 8, 312, 225), QRect(8, 8, 297, 209), QRect(124, 243, 81, 25)},
                           licenceLines(), QString());
    window->setObjectName(QStringLiteral("Licence"));
    return window;
}
