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
    BevelPanel* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    HoverButton* Bouton1 = nullptr;
};
