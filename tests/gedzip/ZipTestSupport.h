/*
 * Two independent ways to make test archives, plus readers to check them. writeArchive hands Entry
 * values to libzip and readArchive takes any archive apart again through libzip, giving both the
 * compressed and the decompressed bytes. rawArchive instead lays out local headers, data, central
 * directory and end records by hand from a RawArchive, so its RawEntry flags can produce headers
 * that disagree with the data. rawArchiveComment searches the file's bytes itself. Nothing is
 * shared between calls: each one takes its input whole and returns or writes a finished result.
 */
#pragma once

#include <zip.h>
#include <zlib.h>

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <stdexcept>
#include <string>
#include <vector>

// Archives made and read with libzip in the tests, independently of the code under test.
namespace ziptest {

// A file's name as libzip takes it: UTF-8 on Windows, the file system's bytes elsewhere.
inline std::string nameForLibzip(const std::filesystem::path& path) {
    // In C++20 u8string() holds char8_t, which std::string does not accept directly, so the units
    // are copied one by one without any conversion.
    const std::u8string name = path.u8string();
    return std::string(name.begin(), name.end());
}

struct Entry {
    std::string name;
    std::string bytes;
    std::int32_t method = ZIP_CM_DEFLATE;
    std::uint32_t level = 0;  // 0: libzip's default
    std::string comment;
    std::time_t mtime = 0;  // 0: now
};

// Mirrors Entry's own defaults, so a test names the trailing values just when they matter.
inline Entry entry(std::string name, std::string bytes, std::int32_t method = ZIP_CM_DEFLATE, std::uint32_t level = 0,
                   std::string comment = {}, std::time_t mtime = 0) {
    return Entry{std::move(name), std::move(bytes), method, level, std::move(comment), mtime};
}

// An existing file at the path is replaced. libzip defers the writing to zip_close, so the entries
// must stay alive and unchanged until then; the reference parameter ensures that they outlive the
// call.
inline void writeArchive(const std::filesystem::path& path, const std::vector<Entry>& entries) {
    int code = 0;
    zip_t* archive = zip_open(nameForLibzip(path).c_str(), ZIP_CREATE | ZIP_TRUNCATE, &code);
    if (archive == nullptr) {
        throw std::runtime_error("zip_open " + std::to_string(code));
    }
    for (const Entry& entry : entries) {
        // The final 0 leaves the buffer with the caller: libzip keeps a pointer to entry.bytes and
        // reads it at zip_close, without copying or freeing it.
        zip_source_t* data = zip_source_buffer(archive, entry.bytes.data(), entry.bytes.size(), 0);
        // Success passes the source to the archive, which then frees it. On failure it still
        // belongs to the caller, hence the zip_source_free below.
        const zip_int64_t index = zip_file_add(archive, entry.name.c_str(), data, ZIP_FL_ENC_UTF_8);
        if (index < 0) {
            zip_source_free(data);
            throw std::runtime_error(std::string("zip_file_add ") + zip_strerror(archive));
        }
        const auto at = static_cast<zip_uint64_t>(index);
        zip_set_file_compression(archive, at, entry.method, entry.level);
        if (!entry.comment.empty()) {
            // A comment's length is a 16-bit field in the format, so the cast keeps the right
            // length up to 65535 bytes.
            zip_file_set_comment(archive, at, entry.comment.data(), static_cast<zip_uint16_t>(entry.comment.size()),
                                 ZIP_FL_ENC_UTF_8);
        }
        // Zero means that no time is set, so an entry dated exactly at the epoch cannot be asked
        // for here.
        if (entry.mtime != 0) {
            zip_file_set_mtime(archive, at, entry.mtime, 0);
        }
    }
    // Compression and output happen here, so errors in them appear at this call rather than at
    // zip_file_add. A failed close leaves the archive open, and it has to be discarded.
    if (zip_close(archive) != 0) {
        // The message belongs to the archive, so it is copied before zip_discard frees it.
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
    // The host system from the central directory; it decides how the attributes are to be read.
    std::uint8_t system = 0;
    std::uint32_t attributes = 0;
    std::uint32_t crc = 0;
};

// The flags choose the view: ZIP_FL_COMPRESSED gives the bytes as stored, 0 gives them
// decompressed. The data is gathered in pieces of at most 4096 bytes, so 10000 bytes can arrive as
// 4096, 4096 and 1808.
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
    // ZIP_CHECKCONS adds libzip's consistency checks on the headers, so an archive that
    // contradicts itself is refused at opening, with an exception.
    zip_t* archive = zip_open(nameForLibzip(path).c_str(), ZIP_RDONLY | ZIP_CHECKCONS, &code);
    if (archive == nullptr) {
        throw std::runtime_error("zip_open " + std::to_string(code));
    }
    std::vector<StoredEntry> entries;
    const zip_int64_t count = zip_get_num_entries(archive, 0);
    for (zip_uint64_t index = 0; index < static_cast<zip_uint64_t>(count); ++index) {
        zip_stat_t status;
        zip_stat_index(archive, index, ZIP_FL_ENC_RAW, &status);
        StoredEntry entry;
        // The raw flag returns names and comments as their stored bytes, without libzip guessing
        // an encoding and converting to UTF-8.
        entry.name = zip_get_name(archive, index, ZIP_FL_ENC_RAW);
        entry.compressed = readWhole(archive, index, ZIP_FL_COMPRESSED);
        entry.bytes = readWhole(archive, index, 0);
        entry.method = static_cast<std::int32_t>(status.comp_method);
        entry.mtime = status.mtime;
        zip_uint32_t length = 0;
        const char* comment = zip_file_get_comment(archive, index, &length, ZIP_FL_ENC_RAW);
        // The comment is not null-terminated, so its length must be used; an entry without one may
        // give a null pointer, which becomes an empty string.
        entry.comment = comment != nullptr ? std::string(comment, length) : std::string();
        zip_file_get_external_attributes(archive, index, 0, &entry.system, &entry.attributes);
        entry.crc = status.crc;
        entries.push_back(std::move(entry));
    }
    // Nothing was changed, so the archive is dropped without going through the writing step.
    zip_discard(archive);
    return entries;
}

// Archives written here byte by byte, for what libzip does not write: raw comments in any encoding,
// data descriptors, ZIP64 records on small archives, Unix attributes, sizes that lie.
struct RawEntry {
    std::string name;
    std::string bytes;
    bool deflate = false;
    bool dataDescriptor = false;
    std::string comment;              // as its bytes
    std::uint32_t unixMode = 0;       // e.g. 0120777 for a symbolic link; 0: no Unix attributes
    std::uint16_t flags = 0;          // more general-purpose bits (0x0001: encrypted)
    // Negative stands for the real size, which leaves 0 free to be announced as a false size.
    std::int64_t announcedSize = -1;  // the uncompressed size the headers give, when not the real one
    bool wrongChecksum = false;       // a CRC in the headers that the bytes do not have

    // The setters return the entry itself, so they can be chained on raw(). The reference points
    // into that temporary: copy the entry before the full expression ends.
    RawEntry& deflated() {
        deflate = true;
        return *this;
    }
    RawEntry& withDataDescriptor() {
        dataDescriptor = true;
        return *this;
    }
    RawEntry& withComment(std::string text) {
        comment = std::move(text);
        return *this;
    }
    RawEntry& withUnixMode(std::uint32_t mode) {
        unixMode = mode;
        return *this;
    }
    // Replaces the bits set earlier. The data descriptor bit need not be given, since rawArchive
    // adds it from dataDescriptor.
    RawEntry& withFlags(std::uint16_t bits) {
        flags = bits;
        return *this;
    }
    RawEntry& withWrongChecksum() {
        wrongChecksum = true;
        return *this;
    }
    RawEntry& announcing(std::int64_t size) {
        announcedSize = size;
        return *this;
    }
};

inline RawEntry raw(std::string name, std::string bytes) {
    RawEntry entry;
    entry.name = std::move(name);
    entry.bytes = std::move(bytes);
    return entry;
}

struct RawArchive {
    explicit RawArchive(std::vector<RawEntry> list, std::string archiveComment = {}, bool withZip64 = false)
        : entries(std::move(list)), comment(std::move(archiveComment)), zip64(withZip64) {}

    std::vector<RawEntry> entries;
    std::string comment;  // as its bytes
    bool zip64;           // ZIP64 fields and end records, whatever the sizes
};

// Compresses in one call. The window bits of -15 ask for a bare deflate stream without zlib's
// header and checksum, which is what ZIP method 8 stores.
inline std::string rawDeflate(const std::string& bytes, int level = 6) {
    z_stream stream{};
    deflateInit2(&stream, level, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    // deflateBound gives room for the worst case, so one deflate call with Z_FINISH can complete;
    // the string is cut to the real length afterwards.
    std::string out(deflateBound(&stream, static_cast<uInt>(bytes.size())), '\0');
    stream.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(bytes.data()));
    stream.avail_in = static_cast<uInt>(bytes.size());
    stream.next_out = reinterpret_cast<Bytef*>(out.data());
    stream.avail_out = static_cast<uInt>(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(stream.total_out);
    deflateEnd(&stream);
    return out;
}

// Low byte first, as ZIP requires: 0x1234 becomes 34 12. Higher bits are dropped, and put32 and
// put64 build on this order.
inline void put16(std::string& out, std::uint64_t value) {
    out += static_cast<char>(value & 0xff);
    out += static_cast<char>((value >> 8) & 0xff);
}
inline void put32(std::string& out, std::uint64_t value) {
    put16(out, value & 0xffff);
    put16(out, (value >> 16) & 0xffff);
}
inline void put64(std::string& out, std::uint64_t value) {
    put32(out, value & 0xffffffff);
    put32(out, value >> 32);
}

// Local entries go straight into file while their directory records gather in central, which is
// appended once the last entry's offset is known.
inline std::string rawArchive(const RawArchive& archive) {
    std::string file;
    std::string central;
    constexpr std::uint64_t kLong = 0xffffffff;
    for (const RawEntry& entry : archive.entries) {
        const std::string data = entry.deflate ? rawDeflate(entry.bytes) : entry.bytes;
        // The checksum covers the uncompressed bytes. Flipping its lowest bit guarantees a
        // different value, whatever the bytes are.
        const auto crc = static_cast<std::uint32_t>(
            crc32(0, reinterpret_cast<const Bytef*>(entry.bytes.data()), static_cast<uInt>(entry.bytes.size())) ^
            (entry.wrongChecksum ? 1U : 0U));
        // Just the uncompressed size can be false; the compressed size stays true, so a reader
        // still finds the next header.
        const std::uint64_t size =
            entry.announcedSize >= 0 ? static_cast<std::uint64_t>(entry.announcedSize) : entry.bytes.size();
        const std::uint16_t flags = static_cast<std::uint16_t>(entry.flags | (entry.dataDescriptor ? 0x0008 : 0));
        const std::uint16_t method = entry.deflate ? 8 : 0;
        // Taken before the local header is appended. A plain stored first entry named "a" with 2
        // bytes fills 30 + 1 + 2 bytes, so the second starts at 33.
        const std::uint64_t offset = file.size();
        const std::uint16_t version = archive.zip64 ? 45 : 20;

        std::string localExtra;
        if (archive.zip64) {
            // ZIP64 field: identifier 1, then 16 bytes for two 64-bit sizes. The uncompressed size
            // comes first here, the reverse of the order in the header.
            put16(localExtra, 1);
            put16(localExtra, 16);
            put64(localExtra, entry.dataDescriptor ? 0 : size);
            put64(localExtra, entry.dataDescriptor ? 0 : data.size());
        }
        file += "PK\x03\x04";
        put16(file, version);
        put16(file, flags);
        put16(file, method);
        put32(file, 0x5a210000);  // 2025-01-01, midnight, in DOS form: time then date
        // With a data descriptor the checksum and sizes are zero here and follow the data instead.
        // In ZIP64 mode the size fields hold 0xffffffff, which sends the reader to the extra
        // field.
        put32(file, entry.dataDescriptor ? 0 : crc);
        put32(file, archive.zip64 ? kLong : entry.dataDescriptor ? 0 : data.size());
        put32(file, archive.zip64 ? kLong : entry.dataDescriptor ? 0 : size);
        put16(file, entry.name.size());
        put16(file, localExtra.size());
        file += entry.name + localExtra + data;
        if (entry.dataDescriptor) {
            file += "PK\x07\x08";
            put32(file, crc);
            // The descriptor's sizes are 8 bytes wide in ZIP64 mode and 4 otherwise; a reader must
            // know which to find its end.
            if (archive.zip64) {
                put64(file, data.size());
                put64(file, size);
            } else {
                put32(file, data.size());
                put32(file, size);
            }
        }

        std::string centralExtra;
        if (archive.zip64) {
            put16(centralExtra, 1);
            // Three 64-bit values make 24 bytes. The directory has the sizes even when the local
            // header left them at zero.
            put16(centralExtra, 24);
            put64(centralExtra, size);
            put64(centralExtra, data.size());
            put64(centralExtra, offset);
        }
        central += "PK\x01\x02";
        // A high byte of 3 marks the entry as made on Unix, so that readers take the mode from the
        // attributes: version 20 gives 0x0314.
        put16(central, entry.unixMode != 0 ? 0x0300 | version : version);
        put16(central, version);
        put16(central, flags);
        put16(central, method);
        put32(central, 0x5a210000);
        put32(central, crc);
        put32(central, archive.zip64 ? kLong : data.size());
        put32(central, archive.zip64 ? kLong : size);
        put16(central, entry.name.size());
        put16(central, centralExtra.size());
        put16(central, entry.comment.size());
        put16(central, 0);  // disk
        put16(central, 0);  // internal attributes
        // The Unix mode sits in the upper 16 bits: 0120777 is 0xA1FF and is written as 0xA1FF0000.
        put32(central, static_cast<std::uint64_t>(entry.unixMode) << 16);
        put32(central, archive.zip64 ? kLong : offset);
        central += entry.name + centralExtra + entry.comment;
    }
    const std::uint64_t centralOffset = file.size();
    file += central;
    const std::uint64_t count = archive.entries.size();
    if (archive.zip64) {
        const std::uint64_t recordOffset = file.size();
        file += "PK\x06\x06";
        // The record's size leaves out its signature and this field: 2 + 2 + 4 + 4 + 4 × 8 = 44.
        put64(file, 44);
        put16(file, 45);
        put16(file, 45);
        put32(file, 0);
        put32(file, 0);
        put64(file, count);
        put64(file, count);
        put64(file, central.size());
        put64(file, centralOffset);
        // The locator gives the ZIP64 record's position, which a reader coming from the end of the
        // file needs.
        file += "PK\x06\x07";
        put32(file, 0);
        put64(file, recordOffset);
        put32(file, 1);
    }
    file += "PK\x05\x06";
    put16(file, 0);
    put16(file, 0);
    // The full-ones values tell a reader to use the ZIP64 record, which must therefore have been
    // written before.
    put16(file, archive.zip64 ? 0xffff : count);
    put16(file, archive.zip64 ? 0xffff : count);
    put32(file, archive.zip64 ? kLong : central.size());
    put32(file, archive.zip64 ? kLong : centralOffset);
    put16(file, archive.comment.size());
    file += archive.comment;
    return file;
}

// The archive comment as the end record holds it, found without libzip.
inline std::string rawArchiveComment(const std::string& file) {
    // Searches backwards from the last place where a 22-byte end record fits. The added 1 is
    // undone by at-- before the first test, so a 22-byte file is tested at 0; a shorter one skips
    // the loop.
    for (std::size_t at = file.size() >= 22 ? file.size() - 22 + 1 : 0; at-- > 0;) {
        if (file.compare(at, 4, "PK\x05\x06") == 0) {
            // The unsigned casts keep bytes from 0x80 up from being sign-extended and spoiling the
            // length.
            const std::size_t length = static_cast<unsigned char>(file[at + 20]) |
                                       (static_cast<std::size_t>(static_cast<unsigned char>(file[at + 21])) << 8);
            // The comment must end exactly at the end of the file, which rejects a chance
            // signature inside a comment unless its length fits too.
            if (at + 22 + length == file.size()) {
                return file.substr(at + 22);
            }
        }
    }
    return "(no end record)";
}

}  // namespace ziptest
