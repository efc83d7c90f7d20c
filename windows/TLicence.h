#pragma once

#include <QDialog>

class TLicence : public QDialog {
    Q_OBJECT

public:
    explicit TLicence(QWidget* owner);
};
