#include "gedzip/ArchiveRun.h"

#include <memory>
#include <optional>
#include <string>
#include <system_error>

#include "core/OutputStream.h"
#include "core/QuintolaneError.h"
#include "core/ResultDestination.h"
#include "core/ScratchFile.h"
#include "core/TextHelpers.h"
#include "core/TickCounter.h"
#include "core/platform/PlacedFileAccess.h"
#include "core/platform/SystemError.h"
#include "gedzip/SourceArchive.h"

namespace quintolane::gedzip {

namespace {

std::string megabytes(std::uint64_t bytes) {
    constexpr std::uint64_t kMiB = std::uint64_t{1} << 20;
    return groupThousands(static_cast<std::int64_t>((bytes + kMiB - 1) / kMiB), " ") + " Mo";
}

// Before anything is taken out: the folder must have room for the text, and for a result its
// processed copy and the new archive, each about as large as what it comes from. The disk may
// still fill up meanwhile; the write that fails then says so.
void checkRoom(const std::filesystem::path& folder, const SourceArchive& archive, bool writesResult) {
    const std::uint64_t text = archive.announcedTextSize();
    const std::uint64_t needed = writesResult ? 2 * text + archive.size() : text;
    std::error_code error;
    const std::filesystem::space_info space = std::filesystem::space(folder, error);
    if (error || space.available >= needed) {
        return;  // a folder that does not say has its writes to tell
    }
    throw QuintolaneError("L'archive " + quoted(archive.path()) +
                          " ne peut être traitée : son fichier gedcom.ged fait " + megabytes(text) +
                          " une fois décompressé, et le traitement demande environ " + megabytes(needed) +
                          " de libre dans le dossier " + quoted(folder) + ", qui n'en a que " +
                          megabytes(space.available) + ". Rien n'a été écrit.");
}

// A result that is written to a stream (standard output, a pipe): the archive is made in a working
// file first, since libzip goes back in what it writes, then copied there.
void copyInto(int fromFd, int toFd, const std::filesystem::path& nameForErrors) {
    OutputStream stream(toFd, nameForErrors);
    const std::unique_ptr<char[]> chunk(new char[OutputStream::kChunkBytes]);
    std::uint64_t offset = 0;
    for (;;) {
        const std::int64_t got = file_access::readAt(fromFd, chunk.get(), OutputStream::kChunkBytes, offset);
        if (got < 0) {
            throw fileError("Impossible de lire le fichier de travail de", nameForErrors, platform::lastSystemError());
        }
        if (got == 0) {
            break;
        }
        stream.write(chunk.get(), static_cast<std::size_t>(got));
        offset += static_cast<std::uint64_t>(got);
    }
    stream.finish();
}

RunResult stopped(RunResult result, std::uint32_t startTick) {
    result.end = RunResult::End::Stopped;
    result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return result;
}

}  // namespace

RunResult runNameSwapOnArchive(const SourceFile& archiveFile, const std::filesystem::path& shownPath,
                               const OutputChoice& output, RunObserver& observer, const PassOptions& options,
                               std::uint32_t startTick) {
    SourceArchive archive(archiveFile, shownPath);
    ResultDestination destination(output, archiveFile, ".gdz");
    const bool writesResult = output.kind != OutputChoice::Kind::Nothing;
    const std::filesystem::path folder = workFolderFor(output);
    // What a failed write of a working file names: the result it was for.
    const std::filesystem::path outputName = destination.nameForErrors().empty() ? folder : destination.nameForErrors();
    checkRoom(folder, archive, writesResult);

    const auto text = std::make_shared<const ScratchFile>(folder);
    if (!archive.unpackText(text->fd(), outputName, observer)) {
        return stopped({}, startTick);
    }
    // A dry run builds no archive: the processed text is thrown away as it is made.
    std::optional<ScratchFile> processed;
    if (writesResult) {
        processed.emplace(folder);
    }
    RunResult result = runNameSwapInto(text->path(), archive.textPath(), processed ? processed->fd() : -1, outputName,
                                       observer, options);
    if (result.end == RunResult::End::Stopped) {
        return stopped(std::move(result), startTick);
    }
    if (result.review) {
        result.review->keep(text);  // its text lies there
    }
    if (!writesResult) {
        result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
        return result;
    }

    // libzip writes the archive in place when the result has a new file of its own, and into a
    // working file when it goes to a stream.
    std::optional<ScratchFile> packed;
    if (!destination.syncedWhenComplete()) {
        packed.emplace(folder);
    }
    const int archiveFd = packed ? packed->fd() : destination.fd();
    if (!archive.writeWith(processed->fd(), processed->size(), archiveFd, observer)) {
        return stopped(std::move(result), startTick);
    }
    archive.checkUnchanged();
    archive.checkWritten(archiveFd);
    if (packed) {
        copyInto(packed->fd(), destination.fd(), destination.nameForErrors());
    }
    result.savedPath = destination.commit(result.stamp, archiveFile);
    result.writtenInPlace = destination.writtenInPlace();
    result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return result;
}

}  // namespace quintolane::gedzip
