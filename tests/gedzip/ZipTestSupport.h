#pragma once

#include <zip.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Archives made and read with libzip in the tests, independently of the code under test.
namespace ziptest {

struct Entry {
    std::string name;
    std::string bytes;
    std::int32_t method = ZIP_CM_DEFLATE;
    std::uint32_t level = 0;  // 0: libzip's default
    std::string comment;
    std::time_t mtime = 0;  // 0: now
};

inline Entry entry(std::string name, std::string bytes, std::int32_t method = ZIP_CM_DEFLATE, std::uint32_t level = 0,
                   std::string comment = {}, std::time_t mtime = 0) {
    return Entry{std::move(name), std::move(bytes), method, level, std::move(comment), mtime};
}

inline void writeArchive(const std::filesystem::path& path, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        throw std::runtime_error("zip_open " + std::to_string(code));
    }
    for (const Entry& entry : entries) {
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            throw std::runtime_error(std::string("zip_file_add ") + zip_strerror(archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, entry.method, entry.level);
        if (!entry.comment.empty()) {
            zip_file_set_comment(archive, at, entry.comment.data(), static_cast<zip_uint16_t>(entry.comment.size()),
                                 ZIP_FL_ENC_UTF_8);
        }
        if (entry.mtime != 0) {
            zip_file_set_mtime(archive, at, entry.mtime, 0);
        }
    }
    if (zip_close(archive) != 0) {
        const std::string reason = zip_strerror(archive);
        zip_discard(archive);
        throw std::runtime_error("zip_close " + reason);
    }
}

// An entry as an archive holds it: its stored (compressed) bytes and what they give.
struct StoredEntry {
    std::string name;
    std::string compressed;
    std::string bytes;
    std::int32_t method = 0;
    std::time_t mtime = 0;
    std::string comment;
};

inline std::string readWhole(zip_t* archive, zip_uint64_t index, zip_flags_t flags) {
    zip_file_t* file = zip_fopen_index(archive, index, flags);
    if (file == nullptr) {
        throw std::runtime_error(std::string("zip_fopen_index ") + zip_strerror(archive));
    }
    std::string bytes;
    char buffer[4096];
    for (zip_int64_t got = 0; (got = zip_fread(file, buffer, sizeof buffer)) > 0;) {
        bytes.append(buffer, static_cast<std::size_t>(got));
    }
    zip_fclose(file);
    return bytes;
}

inline std::vector<StoredEntry> readArchive(const std::filesystem::path& path) {
    int code = 0;
    zip_t* archive = zip_open(path.c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        throw std::runtime_error("zip_open " + std::to_string(code));
    }
    std::vector<StoredEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t status;
        zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &status);
        StoredEntry entry;
        entry.name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        entry.compressed = readWhole(archive, index, ZIP_FL_COMPRESSED);
        entry.bytes = readWhole(archive, index, 0);
        entry.method = static_cast<std::int32_t>(status.comp_method);
        entry.mtime = status.mtime;
        zip_uint32_t length = 0;
        const char* comment = zip_file_get_comment(archive, index, &length, ZIP_FL_ENC_RAW);
        entry.comment = comment != nullptr ? std::string(comment, length) : std::string();
        entries.push_back(std::move(entry));
    }
    zip_discard(archive);
    return entries;
}

}  // namespace ziptest
