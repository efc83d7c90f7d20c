#include "windows/AboutFigureTexts.h"

#include <cmath>

namespace {

constexpr int numberColumns = 12;

QString alignedBytes(const QString& prefix, double bytes, const QString& separator) {
    return prefix + groupedWhole(bytes, separator).rightJustified(numberColumns, QLatin1Char(' ')) +
           QStringLiteral(" octets");
}

}  // namespace

QString groupedWhole(double value, const QString& separator) {
    const double whole = std::round(value);
    // Doubles print every whole number below 10^308 exactly with %.0f; that is our digit string.
    const QString digits = QString::number(std::fabs(whole), 'f', 0);
    QString grouped;
    grouped.reserve(digits.size() + digits.size() / 3 * separator.size() + 1);
    for (qsizetype i = 0; i < digits.size(); ++i) {
        if (i > 0 && (digits.size() - i) % 3 == 0) {
            grouped += separator;
        }
        grouped += digits.at(i);
    }
    return whole < 0 ? QLatin1Char('-') + grouped : grouped;
}

QString physicalMemoryText(std::uint64_t totalBytes, const QString& separator) {
    return groupedWhole(static_cast<double>(totalBytes) / 1024.0, separator) + QStringLiteral(" Ko");
}

QString memoryLoadText(int loadPercent) {
    return QStringLiteral("%1 %").arg(loadPercent);
}

QString capacityText(double totalBytes, const QString& separator) {
    return alignedBytes(QStringLiteral("Capacité totale : "), totalBytes, separator);
}

QString freeSpaceText(double freeBytes, const QString& separator) {
    return alignedBytes(QStringLiteral("Espace libre    : "), freeBytes, separator);
}

long long usedSharePercent(double totalBytes, double freeBytes) {
    if (totalBytes == 0.0) {
        return 0;
    }
    const double share = (totalBytes - freeBytes) / totalBytes * 100.0;
    const double below = std::floor(share);
    const double rest = share - below;
    double nearest = rest < 0.5 ? below : below + 1.0;
    if (rest == 0.5 && std::fmod(below, 2.0) == 0.0) {
        nearest = below;
    }
    return static_cast<long long>(nearest);
}

QString usedShareText(double totalBytes, double freeBytes) {
    return QStringLiteral("Espace utilisé  : %1 %").arg(usedSharePercent(totalBytes, freeBytes));
}
