#include "core/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>

#include "core/LinkTarget.h"
#include "core/QuintolaneError.h"
#include "core/TextEnd.h"
#include "core/TextSurvey.h"
#include "core/UsableProcessors.h"

namespace quintolane {

namespace {

// Reads at most 1 GiB a call: larger requests are cut short by the system anyway.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

// The threads that survey a text: as many as the machine lets this process have, up to 8.
unsigned surveyThreads() noexcept {
    return std::min(usableProcessors(), 8U);
}

// What a pipe or a device is read into at first; the buffer doubles as it fills.
constexpr std::size_t kFirstRead = std::size_t{64} << 10;

}  // namespace

std::string sourceChangedMessage(const std::filesystem::path& path) {
    return quoted(path) + " : le fichier source a changé pendant la lecture ; aucun résultat n'est écrit.";
}

SourceFile SourceFile::load(const std::filesystem::path& path) {
    const LinkTarget target = LinkTarget::of(path);
    FileDescriptor fd(target.descriptor >= 0 ? ::fcntl(target.descriptor, F_DUPFD_CLOEXEC, 3)
                                             : ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        throw fileError("Impossible d'ouvrir le fichier", path, errno);
    }
    // A descriptor already read from (standard input after the shell's `read`) goes on from where
    // it stands, as a reader of a pipe would.
    const bool fromTheStart = target.descriptor < 0 || ::lseek(fd.get(), 0, SEEK_CUR) == 0;
    SourceFile source;
    source.take(path, std::move(fd), fromTheStart, {});
    return source;
}

SourceFile SourceFile::load(const std::filesystem::path& path, FileDescriptor fd, std::string_view alreadyRead) {
    SourceFile source;
    source.take(path, std::move(fd), alreadyRead.empty(), alreadyRead);
    return source;
}

void SourceFile::take(const std::filesystem::path& path, FileDescriptor fd, bool fromTheStart,
                      std::string_view alreadyRead) {
    m_path = path;
    m_fd = std::move(fd);
    if (::fstat(m_fd.get(), &m_status) != 0) {
        throw fileError("Impossible de lire le fichier", path, errno);
    }
    if (S_ISDIR(m_status.st_mode)) {
        throw fileError("Impossible de lire le fichier", path, EISDIR);
    }
    if (S_ISREG(m_status.st_mode) && m_status.st_size > 0 && fromTheStart) {
        try {
            mapText(static_cast<std::size_t>(m_status.st_size));
            return;
        } catch (const std::system_error&) {
            // Some file systems cannot map files: read it instead.
            m_bytes = ByteBuffer();
            m_mapped = false;
        }
    }
    try {
        readText(alreadyRead);
    } catch (const std::bad_alloc&) {
        throw fileError("Impossible de lire le fichier", path, ENOMEM);
    }
}

void SourceFile::mapText(std::size_t fileSize) {
    m_bytes = ByteBuffer::mapFile(m_fd.get(), fileSize);
    m_mapped = true;
    if (!m_bytes.populate(0, std::min<std::size_t>(fileSize, 2))) {
        throw QuintolaneError(sourceChangedMessage(m_path));
    }
    m_encoding = detectEncoding(std::string_view(m_bytes.data(), std::min<std::size_t>(fileSize, 2)));
    // The pages are read in a window at a time, just before they are looked at, rather than a
    // fault at a time; none far past the first NUL is read.
    const std::optional<TextSurvey> survey =
        surveyText(m_bytes.data(), fileSize, m_encoding, surveyThreads(),
                   [this](std::size_t offset, std::size_t length) { return m_bytes.populate(offset, length); });
    if (!survey) {
        throw QuintolaneError(sourceChangedMessage(m_path));
    }
    takeSurvey(*survey);
}

void SourceFile::takeSurvey(const TextSurvey& survey) noexcept {
    m_textSize = survey.textSize;
    m_endedAtNul = survey.endedAtNul;
    m_textAfterNul = survey.textAfterNul;
    m_nulLine = survey.nulLine;
    m_lineCount = survey.lineCount;
    m_breaks = survey.breaks;
}

void SourceFile::readText(std::string_view alreadyRead) {
    const std::size_t announced =
        S_ISREG(m_status.st_mode) && m_status.st_size > 0 ? static_cast<std::size_t>(m_status.st_size) : 0;
    // One byte more than announced, so that a file that grows meanwhile is noticed and read whole.
    m_bytes.reserve(std::max({announced + 1, kFirstRead, alreadyRead.size() + 1}));
    if (!alreadyRead.empty()) {
        std::memcpy(m_bytes.data(), alreadyRead.data(), alreadyRead.size());
    }
    std::size_t filled = alreadyRead.size();
    // Reading stops as soon as what follows cannot change the outcome: a device of zeros, or an
    // endless one, is done with at once.
    TextEndWatch watch;
    bool settled = watch.take(m_bytes.data(), filled);
    while (!settled) {
        if (filled == m_bytes.capacity()) {
            m_bytes.reserve(m_bytes.capacity() * 2);
        }
        const std::size_t room = std::min(m_bytes.capacity() - filled, kLargestRead);
        const ssize_t got = ::read(m_fd.get(), m_bytes.data() + filled, room);
        if (got < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fileError("Impossible de lire le fichier", m_path, errno);
        }
        if (got == 0) {
            (void)watch.finish();
            break;
        }
        settled = watch.take(m_bytes.data() + filled, static_cast<std::size_t>(got));
        filled += static_cast<std::size_t>(got);
    }
    m_bytes.setSize(filled);
    m_encoding = detectEncoding(std::string_view(m_bytes.data(), std::min<std::size_t>(filled, 2)));
    surveyRead(filled);
}

void SourceFile::surveyRead(std::size_t bytes) {
    const std::optional<TextSurvey> survey = surveyText(m_bytes.data(), bytes, m_encoding, surveyThreads());
    takeSurvey(*survey);
}

bool SourceFile::isSameFileAs(const struct stat& status) const noexcept {
    return S_ISREG(m_status.st_mode) && status.st_dev == m_status.st_dev && status.st_ino == m_status.st_ino;
}

bool SourceFile::isSameFileAs(const std::filesystem::path& path) const noexcept {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && isSameFileAs(status);
}

bool SourceFile::changedSinceLoaded() const noexcept {
    if (m_bytes.pagesVanished()) {
        return true;
    }
    if (!S_ISREG(m_status.st_mode)) {
        return false;  // what was read from a pipe or a device is ours, whatever comes after
    }
    struct stat now {};
    if (::fstat(m_fd.get(), &now) != 0) {
        return true;
    }
    return now.st_size != m_status.st_size || now.st_mtim.tv_sec != m_status.st_mtim.tv_sec ||
           now.st_mtim.tv_nsec != m_status.st_mtim.tv_nsec;
}

}  // namespace quintolane
