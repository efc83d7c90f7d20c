#pragma once

#include <vector>

#include <QRect>

#include "windows/MemoLines.h"

class QFont;
class QPlainTextEdit;
class QWidget;

// The read-only, word-wrapped text box of the credits and licence windows, white, with a flat
// single border and a vertical scroll bar only.
[[nodiscard]] QPlainTextEdit* makeInfoMemo(QWidget* parent, const QRect& geometry, const QFont& font);

// Puts the lines in, centred lines led by the blanks that centre them in the memo's text width,
// and shows the first line.
void fillInfoMemo(QPlainTextEdit* memo, const std::vector<MemoLine>& lines);
