#pragma once

#include <zip.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "core/RunObserver.h"
#include "core/SourceFile.h"
#include "gedzip/EntryPlaces.h"
#include "gedzip/FileSource.h"
#include "gedzip/ZipHandles.h"

namespace quintolane::gedzip {

// A GEDZIP archive: a zip file with a GEDCOM text named gedcom.ged at its root, beside the media
// files the text refers to. It is read through its open file, never written; what is taken from
// it goes to files, a MiB at a time, so that memory does not follow the size of its entries.
class SourceArchive {
public:
    static constexpr std::string_view kTextName = "gedcom.ged";

    // `file` is the archive, loaded and kept open by the caller for as long as this object lives;
    // `shownPath` names it in messages. Throws QuintolaneError naming it when it is not a whole,
    // readable zip archive, holds an encrypted entry, holds no gedcom.ged at its root or more than
    // one, or when its gedcom.ged is a symbolic link.
    SourceArchive(const SourceFile& file, std::filesystem::path shownPath);

    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }
    // "arbre.gdz/gedcom.ged", for messages about the text.
    [[nodiscard]] std::filesystem::path textPath() const { return m_path / kTextName; }
    // The size of gedcom.ged uncompressed, as the archive announces it.
    [[nodiscard]] std::uint64_t announcedTextSize() const noexcept { return m_entries[m_textIndex].size; }
    [[nodiscard]] std::uint64_t size() const noexcept { return m_size; }

    // Writes gedcom.ged, uncompressed, to the file `fd`, up to its first NUL code unit and that
    // unit, then the first unit that is not NUL after it, if any (the run's rules for a NUL need
    // no more, and a text of zeros takes no room); the rest is read all the same, for its checksum.
    // Returns false when the observer asks to stop. Throws QuintolaneError when the text cannot be
    // read whole, gives more bytes than announced, or cannot be written (`outputForErrors`).
    [[nodiscard]] bool unpackText(int fd, const std::filesystem::path& outputForErrors, RunObserver& observer);

    // Writes the archive to `resultFd`, a new file: every entry in the same order, each copied as
    // it is stored but gedcom.ged, which holds the processed text of `processedFd` instead
    // (`processedSize` bytes), compressed by its own method or at deflate level 6. Returns false
    // when the observer asks to stop; the file holds anything then. Throws QuintolaneError when the
    // archive cannot be written, or when a stored entry is not what its checksum says.
    [[nodiscard]] bool writeWith(int processedFd, std::uint64_t processedSize, int resultFd, RunObserver& observer);

    // Throws QuintolaneError with the message of a source that changed during the run when the
    // archive's file is not as it was read: its size, its time, a local header.
    void checkUnchanged() const;

    // Reads the archive written by writeWith() back from `resultFd`: it must open whole, hold the
    // same entries under the same names, each as stored before but gedcom.ged, which must hold the
    // processed text. Throws QuintolaneError otherwise.
    void checkWritten(int resultFd) const;

private:
    // What the tests of the written archive compare, taken while the source is open.
    struct EntryFacts {
        std::string rawName;
        std::uint64_t size = 0;
        std::uint64_t compressedSize = 0;
        std::uint32_t crc = 0;
        std::uint16_t method = 0;
    };

    [[noreturn]] void failBuilding(const std::string& reason) const;
    [[noreturn]] void failReading(const std::string& reason) const;
    void checkEntries();
    void replaceText(zip_source_t* text, bool deflated);

    const SourceFile& m_file;
    std::filesystem::path m_path;
    std::uint64_t m_size = 0;
    FileSource m_source;  // outlives m_archive, which reads through it
    ArchiveHandle m_archive;
    std::vector<EntryFacts> m_entries;
    std::vector<EntryPlace> m_places;
    std::size_t m_textIndex = 0;
    std::uint64_t m_processedSize = 0;
    std::uint32_t m_processedCrc = 0;
};

}  // namespace quintolane::gedzip
