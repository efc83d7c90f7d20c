#pragma once

#include <QDialog>

class QPlainTextEdit;
class TBevelPanel;
class TBouton;

// The licence window: the licence agreement in a read-only box, and a check-mark button.
class TLicence : public QDialog {
    Q_OBJECT

public:
    explicit TLicence(QWidget* owner);

private:
    TBevelPanel* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TBouton* Bouton1 = nullptr;
};
