#include "windows/InfoTexts.h"

#include <cmath>

#include <QFontMetricsF>
#include <QStringList>

int centringBlanks(const QString& text, const QFontMetricsF& metrics, int width) {
    // Fractional advances: a blank is rarely a whole number of pixels, and thirty of them
    // rounded would push the line visibly off the middle.
    const qreal blank = metrics.horizontalAdvance(QLatin1Char(' '));
    const qreal room = width - metrics.horizontalAdvance(text);
    if (blank <= 0 || room <= 0) {
        return 0;
    }
    return static_cast<int>(std::lround(room / 2 / blank));
}

QString memoText(const std::vector<MemoLine>& lines, const QFontMetricsF& metrics, int width) {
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
