/*
 * Takes the machine's snapshot from /proc, sysconf and statvfs, leaving the parsing to the
 * functions declared in the header. A source that cannot be read does not stop the others: its
 * figures keep their defaults or come out empty.
 */
#include "windows/SystemFigures.h"

#include <array>
#include <cstdint>
#include <cstdio>
#include <string>

#include <sys/statvfs.h>
#include <unistd.h>

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// The whole text of a small system file; empty when it cannot be read.
std::string readWholeFile(const char* path) {
    std::string text;
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) {
        return text;
    }
    std::array<char, 4096> block{};
    // Files under /proc usually report a size of 0, so the text is read block by block until
    // nothing more comes.
    for (std::size_t got = 0; (got = std::fread(block.data(), 1, block.size(), file)) > 0;) {
        text.append(block.data(), got);
    }
    std::fclose(file);
    return text;
}

QString processorCountFromKernel() {
    const long count = sysconf(_SC_NPROCESSORS_ONLN);
    return count > 0 ? QString::number(count) : QString();
}

QString processorRevisionFromKernel() {
    return revisionFromCpuinfo(readWholeFile("/proc/cpuinfo"));
}

}  // namespace

SystemFigures readSystemFigures() {
    SystemFigures figures;
    const auto memory = memoryFromMeminfo(readWholeFile("/proc/meminfo"));
    figures.totalPhysicalBytes = memory.totalBytes;
    figures.memoryLoadPercent = memory.loadPercent;
    figures.processorCount = environmentOr("NUMBER_OF_PROCESSORS", processorCountFromKernel);
    figures.processorRevision = environmentOr("PROCESSOR_REVISION", processorRevisionFromKernel);

    // Mount points are compared as text, so symbolic links must be resolved first. The result is
    // empty when the folder does not exist, and the root then takes its place.
    QString home = QFileInfo(QDir::homePath()).canonicalFilePath();
    if (home.isEmpty()) {
        home = QStringLiteral("/");
    }
    const QByteArray homeBytes = QFile::encodeName(home);
    figures.volumeName = mountPointFromMountinfo(readWholeFile("/proc/self/mountinfo"), homeBytes.toStdString());
    struct statvfs volume {};
    if (statvfs(homeBytes.constData(), &volume) == 0) {
        // Both block counts are in units of f_frsize, and f_bavail leaves out the blocks reserved
        // for the superuser. Widening to 64 bits before multiplying matters: 1,000,000 blocks of
        // 4096 bytes are already 4,096,000,000 bytes.
        const auto unit = static_cast<std::int64_t>(volume.f_frsize);
        figures.volumeFreeBytes = static_cast<std::int64_t>(volume.f_bavail) * unit;
        figures.volumeTotalBytes = static_cast<std::int64_t>(volume.f_blocks) * unit;
    }
    return figures;
}
