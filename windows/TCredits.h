#pragma once

#include <QDialog>

class QPlainTextEdit;
class TBevelPanel;
class TBouton;

// The credits window: the thank-you text in a read-only box, and OK.
class TCredits : public QDialog {
    Q_OBJECT

public:
    explicit TCredits(QWidget* owner);

private:
    TBevelPanel* Panel1 = nullptr;
    QPlainTextEdit* Memo1 = nullptr;
    TBouton* Bouton1 = nullptr;
};
