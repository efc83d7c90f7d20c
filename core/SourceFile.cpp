#include "core/SourceFile.h"

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

#include "core/InputSpool.h"
#include "core/QuintolaneError.h"
#include "core/TemporaryFiles.h"
#include "core/TextEnd.h"
#include "core/TextSurvey.h"
#include "core/platform/FileAccess.h"
#include "core/platform/LinkTarget.h"
#include "core/platform/SystemError.h"
#include "core/platform/UsableProcessors.h"

namespace quintolane {

namespace {

// The threads that survey a text: as many as the machine lets this process have, up to 8.
unsigned surveyThreads() noexcept {
    return std::min(usableProcessors(), 8U);
}

}  // namespace

std::string sourceChangedMessage(const std::filesystem::path& path) {
    return quoted(path) + " : le fichier source a changé pendant la lecture ; aucun résultat n'est écrit.";
}

SourceFile SourceFile::load(const std::filesystem::path& path, const CopyFolder& copyFolder, Survey survey) {
    const LinkTarget target = LinkTarget::of(path);
    FileDescriptor fd(target.descriptor >= 0 ? platform::duplicateDescriptor(target.descriptor)
                                             : platform::openForReading(path));
    if (!fd.isOpen()) {
        throw fileError("Impossible d'ouvrir le fichier", path, platform::lastSystemError());
    }
    // A descriptor already read from (standard input after the shell's `read`) goes on from where
    // it stands, as a reader of a pipe would.
    const bool fromTheStart = target.descriptor < 0 || platform::standsAtStart(fd.get());
    SourceFile source;
    source.take(path, std::move(fd), fromTheStart, {}, copyFolder, survey);
    return source;
}

SourceFile SourceFile::load(const std::filesystem::path& path, FileDescriptor fd, std::string_view alreadyRead,
                            const CopyFolder& copyFolder) {
    SourceFile source;
    source.take(path, std::move(fd), alreadyRead.empty(), alreadyRead, copyFolder);
    return source;
}

void SourceFile::take(const std::filesystem::path& path, FileDescriptor fd, bool fromTheStart,
                      std::string_view alreadyRead, const CopyFolder& copyFolder, Survey survey) {
    m_path = path;
    m_fd = std::move(fd);
    if (!platform::statusOf(m_fd.get(), m_status)) {
        throw fileError("Impossible de lire le fichier", path, platform::lastSystemError());
    }
    if (m_status.kind == platform::FileKind::Folder) {
        throw fileError("Impossible de lire le fichier", path, EISDIR);
    }
    if (m_status.kind == platform::FileKind::Regular && m_status.size > 0 && fromTheStart) {
        try {
            mapText(m_fd.get(), m_status.size, survey);
            return;
        } catch (const std::system_error&) {
            // Some file systems cannot map files: the file is copied to one that can.
            m_bytes = ByteBuffer();
        }
    }
    try {
        copyText(alreadyRead, copyFolder);
    } catch (const std::bad_alloc&) {
        throw fileError("Impossible de lire le fichier", path, ENOMEM);
    }
}

void SourceFile::copyText(std::string_view alreadyRead, const CopyFolder& copyFolder) {
    const std::filesystem::path folder = copyFolder ? copyFolder() : temporary_files::userTemporaryFolder();
    std::unique_ptr<ScratchFile> copy;
    try {
        copy = std::make_unique<ScratchFile>(folder);
    } catch (const QuintolaneError&) {
        // A folder that takes no new file may still have its result written in place.
        copy = std::make_unique<ScratchFile>(temporary_files::userTemporaryFolder());
    }
    spoolText(m_fd.get(), alreadyRead, *copy, m_path);
    m_copy = std::move(copy);
    const std::uint64_t size = m_copy->size();
    if (size == 0) {
        return;  // no text, no line
    }
    try {
        mapText(m_copy->fd(), static_cast<std::size_t>(size), Survey::Whole);
    } catch (const std::system_error& error) {
        throw fileError("Impossible de lire le fichier", m_copy->path(), platform::systemErrorOf(error.code()));
    }
}

void SourceFile::mapText(int fd, std::size_t fileSize, Survey survey) {
    m_bytes = ByteBuffer::mapFile(fd, fileSize);
    if (!m_bytes.populate(0, std::min<std::size_t>(fileSize, 2))) {
        throw QuintolaneError(sourceChangedMessage(m_path));
    }
    m_encoding = detectEncoding(std::string_view(m_bytes.data(), std::min<std::size_t>(fileSize, 2)));
    if (survey == Survey::FirstWindow && surveyFirstWindow(fileSize)) {
        return;
    }
    const std::atomic<bool> neverCancelled{false};
    const std::optional<TextSurvey> whole = surveyWhole(neverCancelled);
    if (!whole) {
        throw QuintolaneError(sourceChangedMessage(m_path));
    }
    takeSurvey(*whole);
}

bool SourceFile::surveyFirstWindow(std::size_t fileSize) {
    // 16-bit text of an odd number of bytes is refused unless a NUL ends it first: that takes the
    // whole survey.
    if (m_encoding.isUtf16() && (fileSize - std::min(fileSize, m_encoding.headerBytes())) % 2 != 0) {
        return false;
    }
    if (!m_bytes.populate(0, std::min(fileSize, m_encoding.headerBytes() + detail::kFirstSurveyWindowBytes))) {
        throw QuintolaneError(sourceChangedMessage(m_path));
    }
    const std::optional<LineBreaks> breaks = lineBreaksOfFirstWindow(m_bytes.data(), fileSize, m_encoding);
    if (!breaks) {
        return false;
    }
    m_textSize = fileSize;
    m_breaks = *breaks;
    m_surveyPending = true;
    return true;
}

std::optional<TextSurvey> SourceFile::surveyWhole(const std::atomic<bool>& cancelled) {
    // The pages are read in a window at a time, just before they are looked at, rather than a
    // fault at a time; none far past the first NUL is read.
    return surveyText(m_bytes.data(), m_bytes.size(), m_encoding, surveyThreads(),
                      [this, &cancelled](std::size_t offset, std::size_t length) {
                          return !cancelled.load() && m_bytes.populate(offset, length);
                      });
}

void SourceFile::takeSurvey(const TextSurvey& survey) noexcept {
    m_surveyPending = false;
    m_textSize = survey.textSize;
    m_endedAtNul = survey.endedAtNul;
    m_textAfterNul = survey.textAfterNul;
    m_nulLine = survey.nulLine;
    m_lineCount = survey.lineCount;
    m_breaks = survey.breaks;
}

bool SourceFile::isSameFileAs(const platform::FileStatus& status) const noexcept {
    return m_status.kind == platform::FileKind::Regular && status.identity == m_status.identity;
}

bool SourceFile::isSameFileAs(const std::filesystem::path& path) const noexcept {
    platform::FileStatus status;
    return platform::statusOfPath(path, status) && isSameFileAs(status);
}

bool SourceFile::changedSinceLoaded() const noexcept {
    if (m_bytes.pagesVanished()) {
        return true;
    }
    if (m_status.kind != platform::FileKind::Regular) {
        return false;  // what was read from a pipe or a device is ours, whatever comes after
    }
    platform::FileStatus now;
    if (!platform::statusOf(m_fd.get(), now)) {
        return true;
    }
    return now.size != m_status.size || now.modifiedSeconds != m_status.modifiedSeconds ||
           now.modifiedNanoseconds != m_status.modifiedNanoseconds;
}

}  // namespace quintolane
