/*
 * Picks the fonts of the information windows and centres a window on the primary screen. Each font
 * function asks for a preferred face and falls back to a system font, then sets size and style
 * itself, so that nothing of the system font's own size or weight remains.
 */
#include "windows/InfoStyle.h"

#include <QFontDatabase>
#include <QFontInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QStringList>
#include <QWidget>

namespace {

// QFont accepts a missing family and silently substitutes another, so the name is looked up first.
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
    // faceOr() clears bold, so it has to be set afterwards.
    QFont font = faceOr(QStringLiteral("Tahoma"), QFontDatabase::GeneralFont, pixelSize);
    font.setBold(true);
    return font;
}

QFont monospacedFont(int pixelSize, bool bold) {
    QFont font = faceOr(QStringLiteral("Lucida Console"), QFontDatabase::FixedFont, pixelSize);
    // The system's fixed font may name a face the system does not have (Wine's "Courier New"), and
    // the captions' colons then no longer line up: the first fixed-pitch face there is, then.
    if (!QFontInfo(font).fixedPitch()) {
        // Tried in this order; the first family that is both installed and fixed-pitch wins. If
        // none is, the font chosen above stays.
        for (const char* family : {"Consolas", "Courier New", "DejaVu Sans Mono", "Liberation Mono", "Noto Mono"}) {
            const QString name = QLatin1String(family);
            if (hasFamily(name) && QFontDatabase::isFixedPitch(name)) {
                font = faceOr(name, QFontDatabase::FixedFont, pixelSize);
                break;
            }
        }
    }
    // These two only guide Qt's font matching; they do not make a proportional face fixed.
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
    // On a 1920 by 1080 screen, an outer size of 385 by 288 is placed at (767, 396).
    window->move(screenCentredTopLeft(screen->geometry().size(), window->frameGeometry().size()));
}
