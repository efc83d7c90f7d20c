#pragma once

#include <string>

#include <QLocale>
#include <QString>

#include "core/LocaleFigures.h"

// The figures of a Qt locale.
[[nodiscard]] quintolane::LocaleFigures localeFigures(const QLocale& locale);

// The long time format that a Qt time pattern such as "HH:mm:ss t" or "h:mm:ss AP t" describes;
// the time-zone part is ignored.
[[nodiscard]] quintolane::LongTimeFormat longTimeFormatFromQtPattern(const QString& pattern, const QString& amText,
                                                                     const QString& pmText);
