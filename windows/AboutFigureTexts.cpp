/*
 * Turns byte counts and percentages into the about window's French captions. Byte figures are
 * rounded and grouped with the caller's separator; percentages go in ungrouped. The volume
 * captions also pad their figure, so that in a fixed-width font they end in the same column.
 */
#include "windows/AboutFigureTexts.h"

#include <cmath>

#include "core/TextHelpers.h"

namespace {

// A minimum, not a limit: a 15-digit figure with its separators is longer and is shown whole.
constexpr int numberColumns = 12;

// Rounded to the nearest whole number (a half away from zero), then grouped by thousands.
QString groupedWhole(double value, const QString& separator) {
    return QString::fromStdString(quintolane::groupThousands(std::llround(value), separator.toStdString()));
}

QString alignedBytes(const QString& prefix, double bytes, const QString& separator) {
    return prefix + groupedWhole(bytes, separator).rightJustified(numberColumns, QLatin1Char(' ')) +
           QStringLiteral(" octets");
}

}  // namespace

QString physicalMemoryText(std::uint64_t totalBytes, const QString& separator) {
    return groupedWhole(static_cast<double>(totalBytes) / 1024.0, separator) + QStringLiteral(" Ko");
}

QString memoryLoadText(int loadPercent) {
    return QStringLiteral("%1 %").arg(loadPercent);
}

QString capacityText(double totalBytes, const QString& separator) {
    return alignedBytes(QStringLiteral("Capacité totale : "), totalBytes, separator);
}

// The extra blanks bring this prefix to 18 characters, the length of the capacity prefix, so the
// colons line up.
QString freeSpaceText(double freeBytes, const QString& separator) {
    return alignedBytes(QStringLiteral("Espace libre    : "), freeBytes, separator);
}

// With 800 in total, 700 free gives 12.5 and so 12, while 500 free gives 37.5 and so 38.
long long usedSharePercent(double totalBytes, double freeBytes) {
    // Dividing by zero would give no finite number to convert to an integer.
    if (totalBytes == 0.0) {
        return 0;
    }
    // The default rounding mode takes a half to the even neighbour.
    return static_cast<long long>(std::nearbyint((totalBytes - freeBytes) / totalBytes * 100.0));
}

QString usedShareText(double totalBytes, double freeBytes) {
    return QStringLiteral("Espace utilisé  : %1 %").arg(usedSharePercent(totalBytes, freeBytes));
}
