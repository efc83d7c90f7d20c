#pragma once

#include <vector>

#include <QString>

class QFontMetricsF;

// One line of a fixed memo text; a centred line gets as many leading blanks as centre it in
// the memo's width in its font, counted when the memo is filled.
struct MemoLine {
    QString text;
    bool centred = false;
};

// The number of blanks that puts the text in the middle of the given width (0 when it is as
// wide or wider).
[[nodiscard]] int centringBlanks(const QString& text, const QFontMetricsF& metrics, int width);

// The lines joined by line breaks, each centred line led by its blanks.
[[nodiscard]] QString memoText(const std::vector<MemoLine>& lines, const QFontMetricsF& metrics, int width);
