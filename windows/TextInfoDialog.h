#pragma once

#include <vector>

#include <QDialog>
#include <QRect>
#include <QSize>
#include <QString>

#include "windows/InfoTexts.h"

class QPlainTextEdit;
class BevelPanel;
class HoverButton;

// Where the parts of a text window lie, in pixels of its client area.
struct TextInfoLayout {
    QSize size;    // the client area, which cannot be resized
    QRect panel;   // the tinted panel
    QRect memo;    // the text box, inside the panel
    QRect button;  // the OK button
};

// A window that shows a fixed text in a read-only, scrollable, word-wrapped box on a tinted panel,
// with an OK button that closes it: the credits and the licence windows. The box has the focus
// when the window opens, scrolled to its first line; Tab goes between it and the button.
class TextInfoDialog : public QDialog {
    Q_OBJECT

public:
    // `okCaption` empty: the button shows its check mark alone.
    TextInfoDialog(QWidget* owner, const QString& title, const TextInfoLayout& layout,
                   const std::vector<MemoLine>& lines, const QString& okCaption);

private:
    BevelPanel* m_panel;
    QPlainTextEdit* m_memo;
    HoverButton* m_okButton;
};

// "Credits": the thank-you text, and OK.
[[nodiscard]] TextInfoDialog* makeCreditsWindow(QWidget* owner);
// "Licence": the licence agreement, and the check mark alone.
[[nodiscard]] TextInfoDialog* makeLicenceWindow(QWidget* owner);
