/*
 * Makes the dialog under its owner and sets its object name.
 */
#include "TAbou.h"

TAbou::TAbou(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Abou"));
}
