/*
 * Makes the read-only text box and fills it. The two steps depend on each other: filling measures
 * the memo's width, frame and font, so these must be set first, and a later change to them would
 * leave the centred lines off the middle.
 */
#include "windows/InfoMemo.h"

#include <cmath>

#include <QFont>
#include <QFontMetricsF>
#include <QPalette>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTextCursor>
#include <QTextDocument>

namespace {

// The width the text wraps at, known before the memo has been laid out on screen.
int textWidth(const QPlainTextEdit* memo) {
    // The size hint is used because the bar has no laid-out width before the window is shown.
    const int scrollBar = memo->verticalScrollBar()->sizeHint().width();
    const int margins = static_cast<int>(std::ceil(2 * memo->document()->documentMargin()));
    // A memo 353 wide with a one-pixel frame and a document margin of 4 leaves 343, less the
    // scroll bar.
    return memo->width() - 2 * memo->frameWidth() - scrollBar - margins;
}

}  // namespace

QPlainTextEdit* makeInfoMemo(QWidget* parent, const QRect& geometry, const QFont& font) {
    auto* memo = new QPlainTextEdit(parent);
    memo->setObjectName(QStringLiteral("Memo1"));
    memo->setGeometry(geometry);
    memo->setFont(font);
    memo->setFrameStyle(QFrame::Box | QFrame::Plain);
    memo->setLineWidth(1);
    QPalette palette = memo->palette();
    palette.setColor(QPalette::Base, Qt::white);
    // A plain box frame is drawn in the WindowText colour, so this greys the border.
    palette.setColor(QPalette::WindowText, palette.color(QPalette::Dark));
    memo->setPalette(palette);
    memo->setReadOnly(true);
    // Read-only still lets the user select and copy, with the mouse and with the keyboard.
    memo->setTextInteractionFlags(Qt::TextSelectableByMouse | Qt::TextSelectableByKeyboard);
    memo->setFocusPolicy(Qt::StrongFocus);
    // Tab moves on to the next control.
    memo->setTabChangesFocus(true);
    memo->setLineWrapMode(QPlainTextEdit::WidgetWidth);
    // Always shown, because textWidth() always subtracts the bar's width.
    memo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    memo->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    return memo;
}

void fillInfoMemo(QPlainTextEdit* memo, const std::vector<MemoLine>& lines) {
    memo->setPlainText(memoText(lines, QFontMetricsF(memo->font()), textWidth(memo)));
    memo->moveCursor(QTextCursor::Start);
    memo->verticalScrollBar()->setValue(0);
}
