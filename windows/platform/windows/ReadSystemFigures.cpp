#include "windows/SystemFigures.h"

#include <windows.h>

#include <cstdint>

#include <QtGlobal>

namespace {

SYSTEM_INFO systemInfo() {
    SYSTEM_INFO info{};
    ::GetNativeSystemInfo(&info);
    return info;
}

QString processorCountFromSystem() {
    const DWORD count = ::GetActiveProcessorCount(ALL_PROCESSOR_GROUPS);
    return count > 0 ? QString::number(count) : QString();
}

// As the system writes PROCESSOR_REVISION: the model and the stepping in four hexadecimal digits.
QString processorRevisionFromSystem() {
    return QStringLiteral("%1").arg(systemInfo().wProcessorRevision, 4, 16, QLatin1Char('0'));
}

}  // namespace

SystemFigures readSystemFigures() {
    SystemFigures figures;
    MEMORYSTATUSEX memory{};
    memory.dwLength = sizeof memory;
    if (::GlobalMemoryStatusEx(&memory) != 0) {
        figures.totalPhysicalBytes = memory.ullTotalPhys;
        figures.memoryLoadPercent = static_cast<int>(memory.dwMemoryLoad);
    }
    figures.processorCount = environmentOr("NUMBER_OF_PROCESSORS", processorCountFromSystem);
    figures.processorRevision = environmentOr("PROCESSOR_REVISION", processorRevisionFromSystem);

    figures.volumeName = QStringLiteral("C:\\");
    ULARGE_INTEGER freeForUser{};
    ULARGE_INTEGER total{};
    // No drive C: (or no medium in it) leaves both figures unknown, and the system must not ask
    // the user to insert one.
    const UINT errorMode = ::SetErrorMode(SEM_FAILCRITICALERRORS);
    if (::GetDiskFreeSpaceExW(L"C:\\", &freeForUser, &total, nullptr) != 0) {
        figures.volumeFreeBytes = static_cast<std::int64_t>(freeForUser.QuadPart);
        figures.volumeTotalBytes = static_cast<std::int64_t>(total.QuadPart);
    }
    ::SetErrorMode(errorMode);
    return figures;
}
