#pragma once

#include <QString>

#include "app/ResultFolder.h"

// The texts of the two notices that end a run.

inline constexpr char16_t kStopNoticeText[] = u"Le traitement est stoppé";

// The saved-file notice: heading, empty line, the sentence that names the saved file (a ".ged"
// result without its extension) and says which folder it is in, empty line, the folder.
[[nodiscard]] QString savedNoticeText(const QString& fileName, const ResultFolder& folder);
