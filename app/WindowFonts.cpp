/*
 * Chooses a face, then forces size, weight and slant, whatever the desktop's font had set.
 */
#include "app/WindowFonts.h"

#include <QFontDatabase>
#include <QStringLiteral>

QFont windowFont(int pixelSize) {
    static const QString kPreferred = QStringLiteral("MS Sans Serif");
    QFont font = QFontDatabase::hasFamily(kPreferred) ? QFont(kPreferred)
                                                      : QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    font.setStyleHint(QFont::SansSerif);
    // Pixels, not points, so the screen's DPI leaves the size alone.
    font.setPixelSize(pixelSize);
    font.setWeight(QFont::Normal);
    font.setItalic(false);
    return font;
}
