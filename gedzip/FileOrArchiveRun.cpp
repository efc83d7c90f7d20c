#include "gedzip/FileOrArchiveRun.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <array>
#include <string>

#include "core/TickCounter.h"
#include "gedzip/SourceArchive.h"

namespace quintolane::gedzip {

namespace {

// The archive route: gedcom.ged is taken out, processed in memory like a file, and put back into
// a copy of the archive, which is saved as one piece.
RunResult runOnArchive(const std::filesystem::path& source, const OutputChoice& output, RunObserver& observer,
                       const PassOptions& options) {
    const std::uint32_t startTick = millisecondTicks();
    const SourceArchive archive(source);
    std::string processed;
    RunResult result;
    {
        std::string text = archive.readText();
        result = runNameSwapInMemory(text, processed, observer, archive.textPath(), options);
    }
    if (result.end == RunResult::End::Saved) {
        const std::string rebuilt = archive.rebuiltWith(processed);
        std::string().swap(processed);
        result.savedPath = saveWholeResult(rebuilt, output, result.stamp, ".gdz", source);
    }
    result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return result;
}

}  // namespace

bool isZipFile(const std::filesystem::path& path) {
    struct stat status {};
    if (::stat(path.c_str(), &status) != 0 || !S_ISREG(status.st_mode)) {
        return false;
    }
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        return false;  // the run that follows says why it cannot be read
    }
    std::array<char, 4> header{};
    std::size_t filled = 0;
    while (filled < header.size()) {
        const ssize_t got = ::read(fd, header.data() + filled, header.size() - filled);
        if (got <= 0) {
            break;
        }
        filled += static_cast<std::size_t>(got);
    }
    ::close(fd);
    return filled == header.size() && std::string_view(header.data(), header.size()) == "PK\x03\x04";
}

RunResult runNameSwapOnFileOrArchive(const std::filesystem::path& source, const OutputChoice& output,
                                     RunObserver& observer, const PassOptions& options) {
    if (isZipFile(source)) {
        return runOnArchive(source, output, observer, options);
    }
    return runNameSwap(source, output, observer, options);
}

}  // namespace quintolane::gedzip
