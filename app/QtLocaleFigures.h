#pragma once

#include <string>

#include <QLocale>
#include <QString>

#include "core/LocaleFigures.h"

// The figures of a Qt locale.
[[nodiscard]] quintolane::LocaleFigures localeFigures(const QLocale& locale);

// The time separator of a Qt time pattern such as "HH:mm:ss t" or "h:mm:ss AP t": the literal text
// between the hours and the next field.
[[nodiscard]] std::string timeSeparatorFromQtPattern(const QString& pattern);
