#include "app/QtLocaleFigures.h"

#include <vector>

namespace {

// One piece of a Qt time pattern: a run of one pattern letter, or literal text.
struct PatternPiece {
    QChar letter;  // null for literal text
    QString text;
};

bool isPatternLetter(QChar c) {
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z' || c == u'a' || c == u'A' || c == u'p' ||
           c == u'P' || c == u't';
}

void appendLiteral(std::vector<PatternPiece>& pieces, const QString& text) {
    if (!pieces.empty() && pieces.back().letter.isNull()) {
        pieces.back().text += text;
    } else {
        pieces.push_back({QChar(), text});
    }
}

std::vector<PatternPiece> splitPattern(const QString& pattern) {
    std::vector<PatternPiece> pieces;
    for (qsizetype i = 0; i < pattern.size();) {
        const QChar c = pattern.at(i);
        if (c == u'\'') {
            // Quoted literal text; two quotes in a row stand for one quote.
            QString literal;
            ++i;
            while (i < pattern.size()) {
                if (pattern.at(i) == u'\'') {
                    if (i + 1 < pattern.size() && pattern.at(i + 1) == u'\'') {
                        literal += u'\'';
                        i += 2;
                        continue;
                    }
                    ++i;
                    break;
                }
                literal += pattern.at(i++);
            }
            appendLiteral(pieces, literal.isEmpty() ? QStringLiteral("'") : literal);
            continue;
        }
        if (!isPatternLetter(c)) {
            appendLiteral(pieces, QString(c));
            ++i;
            continue;
        }
        qsizetype end = i;
        // "AP" and "ap" are one designator token.
        const bool designator = c == u'A' || c == u'a';
        while (end < pattern.size() &&
               (pattern.at(end) == c || (designator && (pattern.at(end) == u'P' || pattern.at(end) == u'p')))) {
            ++end;
        }
        pieces.push_back({designator ? QChar(u'A') : c, pattern.mid(i, end - i)});
        i = end;
    }
    return pieces;
}

// The pattern without its time-zone part and the blanks that joined it to the rest.
std::vector<PatternPiece> withoutTimeZone(std::vector<PatternPiece> pieces) {
    std::vector<PatternPiece> kept;
    for (const PatternPiece& piece : pieces) {
        if (piece.letter != u't') {
            kept.push_back(piece);
        }
    }
    while (!kept.empty() && kept.back().letter.isNull() && kept.back().text.trimmed().isEmpty()) {
        kept.pop_back();
    }
    while (!kept.empty() && kept.front().letter.isNull() && kept.front().text.trimmed().isEmpty()) {
        kept.erase(kept.begin());
    }
    return kept;
}

}  // namespace

quintolane::LongTimeFormat longTimeFormatFromQtPattern(const QString& pattern, const QString& amText,
                                                       const QString& pmText) {
    quintolane::LongTimeFormat format;
    format.amDesignator = amText.toStdString();
    format.pmDesignator = pmText.toStdString();

    const std::vector<PatternPiece> pieces = withoutTimeZone(splitPattern(pattern));
    std::size_t hour = pieces.size();
    std::size_t designator = pieces.size();
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (hour == pieces.size() && (pieces[k].letter == u'h' || pieces[k].letter == u'H')) {
            hour = k;
        }
        if (designator == pieces.size() && pieces[k].letter == u'A') {
            designator = k;
        }
    }
    if (hour == pieces.size()) {
        return format;
    }
    format.twoDigitHours = pieces[hour].text.size() >= 2;
    // In Qt patterns "h" counts on a 12-hour clock only when a designator is present.
    format.twelveHourClock = pieces[hour].letter == u'h' && designator != pieces.size();
    if (hour + 1 < pieces.size() && pieces[hour + 1].letter.isNull()) {
        format.separator = pieces[hour + 1].text.toStdString();
    }
    if (format.twelveHourClock) {
        format.designatorFirst = designator < hour;
        const std::size_t between = format.designatorFirst ? designator + 1 : designator - 1;
        format.designatorSpacing = pieces[between].letter.isNull() ? pieces[between].text.toStdString() : std::string();
    }
    return format;
}

quintolane::LocaleFigures localeFigures(const QLocale& locale) {
    quintolane::LocaleFigures figures;
    figures.thousandsSeparator = locale.groupSeparator().toStdString();
    figures.longTime =
        longTimeFormatFromQtPattern(locale.timeFormat(QLocale::LongFormat), locale.amText(), locale.pmText());
    return figures;
}
