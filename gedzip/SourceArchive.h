#pragma once

#include <zip.h>

#include <filesystem>
#include <string>
#include <string_view>

#include "gedzip/ZipHandles.h"

namespace quintolane::gedzip {

// A GEDZIP archive opened for reading: a zip file with a GEDCOM text named gedcom.ged at its root,
// beside the media files the text refers to. The archive is never written.
class SourceArchive {
public:
    static constexpr std::string_view kTextName = "gedcom.ged";

    // Throws QuintolaneError naming the file when it is not a whole, readable zip archive, or
    // when it holds no gedcom.ged at its root, or more than one.
    explicit SourceArchive(std::filesystem::path path);

    // "arbre.gdz/gedcom.ged", for messages about the text.
    [[nodiscard]] std::filesystem::path textPath() const { return m_path / kTextName; }

    // The bytes of gedcom.ged, uncompressed and checked against their checksum.
    [[nodiscard]] std::string readText() const;

    // A new archive, in memory: every entry of this one, in the same order and under the same
    // name, its compressed bytes copied as they are, with its time, attributes, comment and extra
    // fields; only gedcom.ged holds `text` instead, compressed by its own method. The archive is
    // read back and compared before it is handed out. Throws QuintolaneError when it cannot be
    // made whole.
    [[nodiscard]] std::string rebuiltWith(std::string_view text) const;

private:
    void copyEntry(zip_t* target, zip_uint64_t index, std::string_view text) const;
    void checkRebuilt(const std::string& bytes, std::string_view text) const;
    [[noreturn]] void failBuilding(const std::string& reason) const;

    std::filesystem::path m_path;
    ArchiveHandle m_archive;
    zip_uint64_t m_entryCount = 0;
    zip_uint64_t m_textIndex = 0;
};

}  // namespace quintolane::gedzip
