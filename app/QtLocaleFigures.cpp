/*
 * Takes from a Qt locale the two figures the core needs: the thousands separator, which Qt gives
 * directly, and the time separator, which has to be read out of the locale's time pattern.
 * localeFigures() hands the long time pattern to timeSeparatorFromQtPattern(), which has
 * splitPattern() cut it into fields and literal text and then looks at what follows the hours.
 * Nothing is kept between calls.
 */
#include "app/QtLocaleFigures.h"

#include <vector>

namespace {

// One piece of a Qt time pattern: a run of one pattern letter, or literal text.
struct PatternPiece {
    // A null letter is the sole mark of literal text, and both appendLiteral() and the search for
    // the separator rely on it.
    QChar letter;  // null for literal text
    QString text;
};

bool isPatternLetter(QChar c) {
    return c == u'h' || c == u'H' || c == u'm' || c == u's' || c == u'z' || c == u'a' || c == u'A' || c == u'p' ||
           c == u'P' || c == u't';
}

// Adjoining literals are merged, so that a separator made of several characters, or of quoted and
// unquoted text, comes out as one piece.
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
            // A quote that is never closed takes the rest of the pattern as literal text.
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
            // An empty literal means that two quotes stood alone outside quoted text, which also
            // stand for one quote.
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

}  // namespace

// "HH.mm.ss" splits into HH, ".", mm, ".", ss and gives "."; in "AP h:mm" the designator and the
// space before the hours are passed over. Hours that end the pattern or touch the next field, as
// in "HHmm", give ":", and so does a pattern without hours.
std::string timeSeparatorFromQtPattern(const QString& pattern) {
    const std::vector<PatternPiece> pieces = splitPattern(pattern);
    for (std::size_t k = 0; k < pieces.size(); ++k) {
        if (pieces[k].letter == u'h' || pieces[k].letter == u'H') {
            if (k + 1 < pieces.size() && pieces[k + 1].letter.isNull()) {
                return pieces[k + 1].text.toStdString();
            }
            break;
        }
    }
    return ":";
}

quintolane::LocaleFigures localeFigures(const QLocale& locale) {
    quintolane::LocaleFigures figures;
    figures.thousandsSeparator = locale.groupSeparator().toStdString();
    figures.timeSeparator = timeSeparatorFromQtPattern(locale.timeFormat(QLocale::LongFormat));
    return figures;
}
