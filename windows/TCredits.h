#pragma once

#include <QDialog>

class TCredits : public QDialog {
    Q_OBJECT

public:
    explicit TCredits(QWidget* owner);
};
