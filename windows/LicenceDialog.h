#pragma once

#include <QDialog>

class QPlainTextEdit;
class BevelPanel;
class HoverButton;

// The licence window: the licence agreement in a read-only box, and a check-mark button.
class LicenceDialog : public QDialog {
    Q_OBJECT

public:
    explicit LicenceDialog(QWidget* owner);

private:
    BevelPanel* m_panel = nullptr;
    QPlainTextEdit* m_memo = nullptr;
    HoverButton* m_okButton = nullptr;
};
