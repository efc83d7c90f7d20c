#pragma once

#include <QString>

// The texts of the two notices that end a run.

inline constexpr char16_t kStopNoticeText[] = u"Le traitement est stoppé";

// The saved-file notice for the stamp that the saved file's name carries and the folder it was
// saved in: heading, empty line, the file's name without ".ged", its continuation, empty line,
// the folder.
[[nodiscard]] QString savedNoticeText(const QString& stamp, const QString& folder);
