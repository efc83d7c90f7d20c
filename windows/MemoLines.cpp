/*
 * Joins fixed lines into one plain string, which carries no alignment, so centring is done with
 * leading blanks.
 */
#include "MemoLines.h"

#include <QFontMetrics>
#include <QStringList>

int centringBlanks(const QString& text, const QFontMetrics& metrics, int width) {
    const int blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const int room = width - metrics.horizontalAdvance(text);
    // Also keeps a zero-width blank out of the division below.
    if (blank <= 0 || room <= 0) {
        return 0;
    }
    // Adding half a blank rounds to the nearest count: room 100 and blank 3 give (50 + 1) / 3 =
    // 17.
    return (room / 2 + blank / 2) / blank;
}

QString memoText(const std::vector<TMemoLine>& lines, const QFontMetrics& metrics, int width) {
    QStringList out;
    out.reserve(static_cast<qsizetype>(lines.size()));
    for (const auto& line : lines) {
        if (line.centred) {
            out << QString(centringBlanks(line.text, metrics, width), QLatin1Char(' ')) + line.text;
        } else {
            out << line.text;
        }
    }
    return out.join(QLatin1Char('\n'));
}
