#pragma once

#include <string>

#include <QLocale>
#include <QString>

#include "core/TextHelpers.h"

// What the window's texts take from the user's locale: the thousands separator of the line
// count and the long time format of the elapsed time.
struct LocaleFigures {
    std::string thousandsSeparator;
    quintolane::LongTimeFormat longTime;
};

// The figures of a Qt locale.
[[nodiscard]] LocaleFigures localeFigures(const QLocale& locale);

// The long time format that a Qt time pattern such as "HH:mm:ss t" or "h:mm:ss AP t" describes;
// the time-zone part is ignored.
[[nodiscard]] quintolane::LongTimeFormat longTimeFormatFromQtPattern(const QString& pattern, const QString& amText,
                                                                     const QString& pmText);
