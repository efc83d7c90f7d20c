#pragma once

#include <chrono>

#include <QString>

#include "app/ResultFolder.h"

class NoticeBox;
class QWidget;

// The two timed notices that end a run, made but not yet shown. The caller plays the sound and
// calls showFor() with these durations: 1001 and 51 steps of 20 ms.

inline constexpr std::chrono::milliseconds kSavedNoticeDuration{1001 * 20};  // unless OK is clicked
inline constexpr std::chrono::milliseconds kStoppedNoticeDuration{51 * 20};  // whatever the user does

// Navy, 500 x 210, with the information icon, the text naming the saved file and its folder, and
// an OK button whose clicks come out as the box's okClicked().
[[nodiscard]] NoticeBox* makeSavedNotice(QWidget* owner, const QString& fileName, const ResultFolder& folder);

// "Le traitement est stoppé", 80 pixels high, centred for the size its text gave it.
[[nodiscard]] NoticeBox* makeStoppedNotice(QWidget* owner);
