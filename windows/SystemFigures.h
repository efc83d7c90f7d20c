#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string_view>

#include <QString>

// A snapshot of the machine, as the about window shows it. Plain numbers and texts so that the
// captions can be built and checked from any figures.
struct SystemFigures {
    std::uint64_t totalPhysicalBytes = 0;  // installed memory, a 64-bit count
    int memoryLoadPercent = 0;             // share of memory in use, 0 to 100
    QString processorCount;                // empty when nothing tells it
    QString processorRevision;             // empty when nothing tells it
    QString volumeName;                    // the volume the figures below are of, as its heading names it
    std::int64_t volumeFreeBytes = -1;     // bytes free for this user on that volume, -1 unknown
    std::int64_t volumeTotalBytes = -1;    // size of that volume, -1 unknown
};

// Total memory and load read from the text of /proc/meminfo; load is the share of memory that
// is not available, rounded to the nearest percent. A text without MemTotal gives zeros.
struct MemoryFigures {
    std::uint64_t totalBytes = 0;
    int loadPercent = 0;
};
[[nodiscard]] MemoryFigures memoryFromMeminfo(std::string_view meminfo);

// The first processor's model and stepping from the text of /proc/cpuinfo, written as four
// lower-case hexadecimal digits (model 1, stepping 2 gives "0102"); empty when either is missing.
[[nodiscard]] QString revisionFromCpuinfo(std::string_view cpuinfo);

// The mount point of the filesystem that holds `path` (a canonical absolute path), from the text of
// /proc/self/mountinfo: the longest mount point that `path` lies in. "/" when none is listed.
[[nodiscard]] QString mountPointFromMountinfo(std::string_view mountinfo, std::string_view path);

// The variable's text when it exists (even when empty), otherwise the fallback's.
[[nodiscard]] QString environmentOr(const char* name, const std::function<QString()>& fallback);

// Reads the figures of this machine now. On Linux the volume is the one that holds the user's home
// folder, named by its mount point ("/", "/home"): that is where the user's files and the results
// go. On Windows it is drive C:, named "C:\", and the figures come from the system's calls
// (GlobalMemoryStatusEx, GetDiskFreeSpaceExW); the two variables win there as here.
[[nodiscard]] SystemFigures readSystemFigures();
