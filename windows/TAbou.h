#pragma once

#include <QDialog>

class TAbou : public QDialog {
    Q_OBJECT

public:
    explicit TAbou(QWidget* owner);
};
