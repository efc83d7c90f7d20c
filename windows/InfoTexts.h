#pragma once

#include <vector>

#include <QString>

class QFontMetricsF;

// The fixed texts of the credits and licence windows, line by line, and how their centred lines
// are laid out.

// One line of a fixed text; a centred line gets as many leading blanks as centre it in the box's
// width in its font, counted when the box is filled.
struct MemoLine {
    QString text;
    bool centred = false;
};

// The thank-you text of the credits window, 30 lines.
[[nodiscard]] std::vector<MemoLine> creditsLines();

// The licence agreement shown by the licence window, 67 lines.
[[nodiscard]] std::vector<MemoLine> licenceLines();

// The number of blanks that puts the text in the middle of the given width (0 when it is as
// wide or wider).
[[nodiscard]] int centringBlanks(const QString& text, const QFontMetricsF& metrics, int width);

// The lines joined by line breaks, each centred line led by its blanks.
[[nodiscard]] QString memoText(const std::vector<MemoLine>& lines, const QFontMetricsF& metrics, int width);
