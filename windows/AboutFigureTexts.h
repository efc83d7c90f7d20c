#pragma once

#include <cstdint>

#include <QString>

// The captions of the about window's value labels, built from plain figures and the thousands
// separator so that any machine can be shown.

// "2 097 152 Ko": total memory in bytes divided by 1024.
[[nodiscard]] QString physicalMemoryText(std::uint64_t totalBytes, const QString& separator);

// "37 %".
[[nodiscard]] QString memoryLoadText(int loadPercent);

// "Capacité totale : " and "Espace libre    : ", then the grouped figure right-aligned in at
// least 12 characters, then " octets".
[[nodiscard]] QString capacityText(double totalBytes, const QString& separator);
[[nodiscard]] QString freeSpaceText(double freeBytes, const QString& separator);

// The used share (total - free) / total in percent, rounded to the nearest with a half going to
// the even neighbour; a total of 0 gives 0.
[[nodiscard]] long long usedSharePercent(double totalBytes, double freeBytes);

// "Espace utilisé  : 12 %".
[[nodiscard]] QString usedShareText(double totalBytes, double freeBytes);
