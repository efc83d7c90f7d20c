#pragma once

#include <QString>

class QFontMetrics;

// Shortening of one line of text that is wider than the room it has. Both keep the text as it is
// when it fits; `flags` are Qt::TextFlag values (for the mnemonic "&" handling of the measure).

// Cuts the end and puts an ellipsis there.
[[nodiscard]] QString elideEnd(const QString& line, const QFontMetrics& metrics, int width, int flags);

// Keeps as much as possible of what follows the last path separator ("\" or "/") and cuts the text
// just before it, putting the ellipsis there; a line without separator loses its middle.
[[nodiscard]] QString elidePath(const QString& line, const QFontMetrics& metrics, int width, int flags);
