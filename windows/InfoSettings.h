#pragma once

#include <QString>

#include "config/QuintolaneVersion.h"

// The program's names and addresses as texts, from the build's settings.
namespace info {
inline QString version() {
    return QStringLiteral(QUINTOLANE_VERSION);
}
inline QString publisherName() {
    return QString::fromUtf8(QUINTOLANE_PUBLISHER_NAME);
}
inline QString publisherUrl() {
    return QString::fromUtf8(QUINTOLANE_PUBLISHER_URL);
}
inline QString authorName() {
    return QString::fromUtf8(QUINTOLANE_AUTHOR_NAME);
}
inline QString authorEmail() {
    return QString::fromUtf8(QUINTOLANE_AUTHOR_EMAIL);
}
}  // namespace info
