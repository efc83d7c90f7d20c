#include "gedzip/FileOrArchiveRun.h"

#include <array>
#include <new>
#include <string>

#include "core/FileDescriptor.h"
#include "core/InputSpool.h"
#include "core/QuintolaneError.h"
#include "core/ResultDestination.h"
#include "core/TickCounter.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileStatus.h"
#include "core/platform/LinkTarget.h"
#include "core/platform/SystemError.h"
#include "gedzip/ArchiveRun.h"

namespace quintolane::gedzip {

namespace {

constexpr std::string_view kZipSignature = "PK\x03\x04";

// A pipe, a FIFO, a terminal or a device, opened to be read in order.
FileDescriptor openStream(const std::filesystem::path& path) {
    const LinkTarget target = LinkTarget::of(path);
    FileDescriptor fd(target.descriptor >= 0 ? platform::duplicateDescriptor(target.descriptor)
                                             : platform::openForReading(path));
    if (!fd.isOpen()) {
        throw fileError("Impossible d'ouvrir le fichier", path, platform::lastSystemError());
    }
    return fd;
}

// The run over a loaded archive; a review of it tells the changes of the archive, not of the text
// taken out of it.
RunResult runOnArchive(SourceFile&& archiveFile, const std::filesystem::path& source, const OutputChoice& output,
                       RunObserver& observer, const PassOptions& options, std::uint32_t startTick) {
    const auto archive = std::make_shared<const SourceFile>(std::move(archiveFile));
    RunResult result = runNameSwapOnArchive(*archive, source, output, observer, options, startTick);
    if (result.review) {
        result.review->watch(archive);
    }
    return result;
}

RunResult runOnFileOrArchive(const std::filesystem::path& source, const OutputChoice& output, RunObserver& observer,
                             const PassOptions& options) {
    const std::uint32_t startTick = millisecondTicks();
    platform::FileStatus status;
    if (!platform::statusOfPath(source, status) || status.kind == platform::FileKind::Folder) {
        return runNameSwap(source, output, observer, options);  // which says why it cannot be read
    }
    if (status.kind == platform::FileKind::Regular) {
        if (isZipFile(source)) {
            return runOnArchive(SourceFile::load(source), source, output, observer, options, startTick);
        }
        return runNameSwap(source, output, observer, options);
    }
    // Read only once and in order: its first bytes say whether it carries an archive, which is
    // kept whole in a working file to be read at any place; text goes on from where they end.
    FileDescriptor stream = openStream(source);
    const std::string first = readFirstBytes(stream.get(), kZipSignature.size(), source);
    if (first == kZipSignature) {
        const std::shared_ptr<ScratchFile> spool = spoolInput(stream.get(), first, workFolderFor(output), source);
        RunResult result = runOnArchive(SourceFile::load(spool->path()), source, output, observer, options, startTick);
        if (result.review) {
            result.review->keep(spool);
        }
        return result;
    }
    SourceFile text = SourceFile::load(source, std::move(stream), first, [&output] { return workFolderFor(output); });
    return runNameSwap(std::move(text), output, observer, options, startTick);
}

}  // namespace

bool isZipFile(const std::filesystem::path& path) {
    platform::FileStatus status;
    if (!platform::statusOfPath(path, status) || status.kind != platform::FileKind::Regular) {
        return false;
    }
    // A failure to read it is the run's to tell.
    std::array<char, kZipSignature.size()> header{};
    const std::size_t filled = platform::readStartOf(path, header.data(), header.size());
    return std::string_view(header.data(), filled) == kZipSignature;
}

RunResult runNameSwapOnFileOrArchive(const std::filesystem::path& source, const OutputChoice& output,
                                     RunObserver& observer, const PassOptions& options) {
    try {
        return runOnFileOrArchive(source, output, observer, options);
    } catch (const std::bad_alloc&) {
        throw QuintolaneError(quoted(source) +
                              " : mémoire insuffisante pour ce traitement ; aucun résultat n'est écrit.");
    }
}

}  // namespace quintolane::gedzip
