#include "components/TextElision.h"

#include <algorithm>

#include <QFontMetrics>

namespace {

const QString Ellipsis = QStringLiteral("\u2026");

bool fits(const QString& text, const QFontMetrics& metrics, int width, int flags) {
    return metrics.size(flags | Qt::TextSingleLine, text).width() <= width;
}

}  // namespace

QString elideEnd(const QString& line, const QFontMetrics& metrics, int width, int flags) {
    if (fits(line, metrics, width, flags))
        return line;
    return metrics.elidedText(line, Qt::ElideRight, width, flags);
}

QString elidePath(const QString& line, const QFontMetrics& metrics, int width, int flags) {
    if (fits(line, metrics, width, flags))
        return line;
    const qsizetype separator = std::max(line.lastIndexOf(QLatin1Char('\\')), line.lastIndexOf(QLatin1Char('/')));
    if (separator <= 0)
        return metrics.elidedText(line, Qt::ElideMiddle, width, flags);
    const QString head = line.left(separator);
    const QString tail = line.mid(separator);
    // Drop characters from the end of the folder part, one at a time, until the whole fits.
    for (qsizetype kept = head.size() - 1; kept >= 0; --kept) {
        const QString candidate = head.left(kept) + Ellipsis + tail;
        if (fits(candidate, metrics, width, flags))
            return candidate;
    }
    // Even the last part alone is too wide: it is shown from its start and clipped.
    return Ellipsis + tail;
}
