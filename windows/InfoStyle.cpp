#include "windows/InfoStyle.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {

bool hasFamily(const QString& family) {
    return QFontDatabase::families().contains(family, Qt::CaseInsensitive);
}

QFont faceOr(const QString& family, QFontDatabase::SystemFont substitute, int pixelSize) {
    QFont font = hasFamily(family) ? QFont(family) : QFontDatabase::systemFont(substitute);
    font.setPixelSize(pixelSize);
    font.setBold(false);
    font.setItalic(false);
    return font;
}

}  // namespace

QFont sansSerifFont(int pixelSize) {
    return faceOr(QStringLiteral("MS Sans Serif"), QFontDatabase::GeneralFont, pixelSize);
}

QFont boldTitleFont(int pixelSize) {
    QFont font = faceOr(QStringLiteral("Tahoma"), QFontDatabase::GeneralFont, pixelSize);
    font.setBold(true);
    return font;
}

QFont monospacedFont(int pixelSize, bool bold) {
    QFont font = faceOr(QStringLiteral("Lucida Console"), QFontDatabase::FixedFont, pixelSize);
    font.setFixedPitch(true);
    font.setStyleHint(QFont::Monospace);
    font.setBold(bold);
    return font;
}

void centreOnPrimaryScreen(QWidget* window) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    if (screen == nullptr) {
        return;
    }
    window->move(screenCentredTopLeft(screen->geometry().size(), window->frameGeometry().size()));
}
