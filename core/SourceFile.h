#pragma once

#include <sys/types.h>

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "core/FileDescriptor.h"
#include "core/LineBreaks.h"
#include "core/ScratchFile.h"
#include "core/TextEncoding.h"
#include "core/TextSurvey.h"
#include "core/platform/ByteBuffer.h"
#include "core/platform/FileStatus.h"

namespace quintolane {

// The text of a source file, taken once and up to its first NUL code unit (a NUL ends the text):
// a regular file is mapped into memory; anything else (a pipe, a terminal, a device) is copied to a
// hidden working file (see spoolText), to its end or until what follows cannot change the outcome,
// and that file is mapped. The file itself is never written, and it
// stays open so that a change made to it meanwhile by another program can be noticed before a result is written.
class SourceFile {
public:
    // The folder that a copy of the text goes to, asked only when one is made; without it, the
    // user's temporary folder. A folder that takes no new file gives its place to that one too.
    using CopyFolder = std::function<std::filesystem::path()>;

    // How much of a mapped file's text load looks at before it returns: all of it, or only the
    // survey's first window when that tells how lines end, the rest being left to surveyWhole(),
    // which a pass may overlap.
    enum class Survey : std::uint8_t { Whole, FirstWindow };

    // Throws QuintolaneError naming the file and the system's reason. Paths that name one of this
    // process's descriptors (/dev/stdin, /dev/fd/N; standardInputPath()) read that descriptor.
    [[nodiscard]] static SourceFile load(const std::filesystem::path& path, const CopyFolder& copyFolder = {},
                                         Survey survey = Survey::Whole);

    // The same for a pipe, a terminal or a device already opened as `fd`, from which the bytes
    // `alreadyRead` have been taken (to see whether it holds an archive): they start the text.
    [[nodiscard]] static SourceFile load(const std::filesystem::path& path, FileDescriptor fd,
                                         std::string_view alreadyRead, const CopyFolder& copyFolder = {});

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }
    // The open file, for reading it again at given places (an archive's entries): the copy of what
    // a pipe gave, when there is one.
    [[nodiscard]] int fd() const noexcept { return m_copy ? m_copy->fd() : m_fd.get(); }
    [[nodiscard]] TextEncoding encoding() const noexcept { return m_encoding; }
    // True when the text is a hidden copy of what a pipe or a device gave, removed with this object.
    [[nodiscard]] bool readFromCopy() const noexcept { return m_copy != nullptr; }

    // The bytes of the text: for 16-bit text, the byte-order mark if there is one, then whole
    // units up to the first NUL unit.
    [[nodiscard]] const char* textBytes() const noexcept { return m_bytes.data(); }
    [[nodiscard]] std::size_t textSize() const noexcept { return m_textSize; }
    // True when a NUL ended the text before the end of the file: textSize() bytes come before it.
    [[nodiscard]] bool endedAtNul() const noexcept { return m_endedAtNul; }
    // True when something other than NUL bytes follows that NUL (the file is no whole text), and
    // the line on which the NUL lies.
    [[nodiscard]] bool textAfterNul() const noexcept { return m_textAfterNul; }
    [[nodiscard]] std::uint64_t nulLine() const noexcept { return m_nulLine; }
    // How the lines of the text end, and how many there are (see LineCursor), found while it was
    // looked at for its NUL.
    [[nodiscard]] LineBreaks lineBreaks() const noexcept { return m_breaks; }
    [[nodiscard]] std::uint64_t lineCount() const noexcept { return m_lineCount; }

    // True when only the first window was surveyed (see Survey): until takeSurvey(), the text is
    // taken to be the whole file, its lines to end as that window says, and lineCount() is 0.
    [[nodiscard]] bool surveyPending() const noexcept { return m_surveyPending; }
    // The survey of the whole text, as load() makes it; the pages are read in a window at a time.
    // Nothing when pages vanished (the file was cut short) or once `cancelled` is set. It changes
    // nothing here, so the text may be read meanwhile on other threads.
    [[nodiscard]] std::optional<TextSurvey> surveyWhole(const std::atomic<bool>& cancelled);
    // Takes what surveyWhole() found: the text's end, its lines and their count.
    void takeSurvey(const TextSurvey& survey) noexcept;

    // The permission bits of the file. Those of a pipe, a terminal or a device say nothing of how
    // private its text is: such a source has those of any new file (0666, which the umask narrows).
    [[nodiscard]] mode_t permissions() const noexcept {
        return m_status.kind == platform::FileKind::Regular ? m_status.permissions & 07777 : 0666;
    }

    // True when `status` describes this very file (so writing there would destroy the source).
    [[nodiscard]] bool isSameFileAs(const platform::FileStatus& status) const noexcept;
    [[nodiscard]] bool isSameFileAs(const std::filesystem::path& path) const noexcept;

    // True once the file is no longer what was read: it was cut short, grown or written to since.
    [[nodiscard]] bool changedSinceLoaded() const noexcept;

    // True once pages of the mapped file have vanished because it was cut short; a cheap test
    // that the pass makes at its checkpoints.
    [[nodiscard]] bool cutShortWhileRead() const noexcept { return m_bytes.pagesVanished(); }

private:
    SourceFile() = default;
    void take(const std::filesystem::path& path, FileDescriptor fd, bool fromTheStart, std::string_view alreadyRead,
              const CopyFolder& copyFolder, Survey survey = Survey::Whole);
    void mapText(int fd, std::size_t fileSize, Survey survey);
    void copyText(std::string_view alreadyRead, const CopyFolder& copyFolder);
    [[nodiscard]] bool surveyFirstWindow(std::size_t fileSize);

    std::filesystem::path m_path;
    FileDescriptor m_fd;
    platform::FileStatus m_status;
    ByteBuffer m_bytes;
    TextEncoding m_encoding;
    std::size_t m_textSize = 0;
    std::uint64_t m_lineCount = 0;
    LineBreaks m_breaks = LineBreaks::Usual;
    std::unique_ptr<ScratchFile> m_copy;  // of what a pipe or a device gave
    bool m_endedAtNul = false;
    bool m_textAfterNul = false;
    std::uint64_t m_nulLine = 0;
    bool m_surveyPending = false;
};

// The message given when the source changed during the run.
[[nodiscard]] std::string sourceChangedMessage(const std::filesystem::path& path);

}  // namespace quintolane
