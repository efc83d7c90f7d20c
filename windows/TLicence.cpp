#include "TLicence.h"

TLicence::TLicence(QWidget* owner) : QDialog(owner) {
    setObjectName(QStringLiteral("Licence"));
}
