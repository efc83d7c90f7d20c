// Feeds arbitrary bytes that start as a zip file through the archive route: reading the archive,
// taking its text out, the pass, writing the new archive, and the checks before it is kept. What
// must hold for any input: no crash, no working file left behind, and either a refusal or an
// archive that libzip reads whole, with the same entries under the same names, each stored as in
// the source but gedcom.ged, which holds exactly what the pass in memory makes of the source's,
// and the same archive comment.

#include <unistd.h>
#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/RunObserver.h"
#include "gedzip/FileOrArchiveRun.h"

namespace {

using namespace quintolane;
namespace fs = std::filesystem;

// A folder of this process, in memory where the system has it, removed when the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const fs::path base = fs::is_directory("/dev/shm") ? "/dev/shm" : fs::temp_directory_path();
        m_path = base / ("quintolane-fuzz-archive-" + std::to_string(::getpid()));
        fs::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        fs::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const fs::path& path() const noexcept { return m_path; }

private:
    fs::path m_path;
};

const fs::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

struct Entry {
    std::string name;
    std::string stored;  // compressed, as in the archive
    zip_uint64_t size = 0;
    zip_uint32_t crc = 0;
    zip_uint16_t method = 0;
    std::string comment;
};

struct Archive {
    std::vector<Entry> entries;
    std::string comment;
};

std::optional<std::string> readEntry(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
    zip_file_t* file = zip_fopen_index(archive, index, flags);
    if (file == nullptr) {
        return std::nullopt;
    }
    std::string bytes;
    char buffer[65536];
    zip_int64_t got = 0;
    while ((got = zip_fread(file, buffer, sizeof buffer)) > 0) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    if (got < 0) {
        return std::nullopt;
    }
    return bytes;
}

// The archive as libzip reads it, with gedcom.ged uncompressed in `text`; nothing when libzip
// cannot read it whole.
std::optional<Archive> readArchive(const fs::path& path, std::string* text) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        return std::nullopt;
    }
    Archive read;
    int commentLength = 0;
    const char* comment = zip_get_archive_comment(archive, &commentLength, ZIP_FL_ENC_RAW);
    read.comment.assign(comment != nullptr ? comment : "", static_cast<std::size_t>(commentLength));
    bool whole = true;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_int64_t index = 0; index < count && whole; ++index) {
        const auto at = static_cast<zip_uint64_t>(index);
        zip_stat_t status;
        zip_stat_init(&status);
        zip_stat_index(archive, at, ZIP_FL_ENC_RAW, &status);
        Entry entry;
        entry.name = zip_get_name(archive, at, ZIP_FL_ENC_RAW);
        entry.size = status.size;
        entry.crc = status.crc;
        entry.method = status.comp_method;
        zip_uint32_t length = 0;
        const char* entryComment = zip_file_get_comment(archive, at, &length, ZIP_FL_ENC_RAW);
        entry.comment.assign(entryComment != nullptr ? entryComment : "", length);
        const std::optional<std::string> stored = readEntry(archive, at, ZIP_FL_COMPRESSED);
        whole = stored.has_value();
        entry.stored = stored.value_or("");
        if (whole && text != nullptr && entry.name == "gedcom.ged") {
            const std::optional<std::string> uncompressed = readEntry(archive, at, 0);
            whole = uncompressed.has_value();
            *text = uncompressed.value_or("");
        }
        read.entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    if (!whole) {
        return std::nullopt;
    }
    return read;
}

void require(bool holds) {
    if (!holds) {
        std::abort();
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    if (bytes.substr(0, 4) != "PK\x03\x04") {
        return 0;  // text: the other fuzzer's
    }
    const fs::path source = scratchFolder() / "source.gdz";
    const fs::path result = scratchFolder() / "resultat.gdz";
    fs::remove(result);
    std::ofstream(source, std::ios::binary | std::ios::trunc).write(bytes.data(), static_cast<std::streamsize>(size));

    RunObserver quiet;
    bool saved = false;
    try {
        saved =
            gedzip::runNameSwapOnFileOrArchive(source, OutputChoice::file(result), quiet).end == RunResult::End::Saved;
    } catch (const QuintolaneError&) {
    }
    // Nothing else in the folder: no working file, no result of a refused archive.
    std::size_t files = 0;
    for (const auto& entry : fs::directory_iterator(scratchFolder())) {
        require(entry.path() == source || (saved && entry.path() == result));
        ++files;
    }
    require(files == (saved ? 2U : 1U));
    if (!saved) {
        return 0;
    }

    std::string text;
    const std::optional<Archive> before = readArchive(source, &text);
    std::string written;
    const std::optional<Archive> after = readArchive(result, &written);
    require(before.has_value() && after.has_value());
    require(after->comment == before->comment && after->entries.size() == before->entries.size());
    for (std::size_t i = 0; i < before->entries.size(); ++i) {
        const Entry& was = before->entries[i];
        const Entry& is = after->entries[i];
        require(is.name == was.name && is.comment == was.comment);
        if (was.name != "gedcom.ged") {
            require(is.stored == was.stored && is.size == was.size && is.crc == was.crc && is.method == was.method);
        }
    }
    std::optional<std::string> expected;
    try {
        expected = swapNamesInBytes(text);
    } catch (const QuintolaneError&) {
    }
    require(expected.has_value() && written == *expected);
    return 0;
}
