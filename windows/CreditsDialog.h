#pragma once

#include <QDialog>

class QPlainTextEdit;
class BevelPanel;
class HoverButton;

// The credits window: the thank-you text in a read-only box, and OK.
class CreditsDialog : public QDialog {
    Q_OBJECT

public:
    explicit CreditsDialog(QWidget* owner);

private:
    BevelPanel* m_panel = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    HoverButton* m_okButton = nullptr;
};
