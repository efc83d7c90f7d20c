/*
 * Makes the dialog under its owner and sets its object name.
 */
#include "TCredits.h"

TCredits::TCredits(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Credits"));
}
