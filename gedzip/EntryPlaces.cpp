/*
 * Locates each entry of a zip file by parsing the format's own records with positioned reads. The
 * end of the file leads to the central directory, whose headers are walked in sequence, and each
 * of them leads to a local header, which tells where the entry's data begin and gives a hash to
 * compare later. A header that fails its checks ends the whole reading with no result, not with a
 * shortened list.
 */
#include "gedzip/EntryPlaces.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <string>

#include "core/platform/PlacedFileAccess.h"

namespace quintolane::gedzip {

namespace {

constexpr std::size_t kEndRecordBytes = 22;
// The comment's length is a 16-bit field, so the end record starts at most 65557 bytes before the
// end of the file.
constexpr std::size_t kLongestComment = 0xffff;
constexpr std::size_t kLocatorBytes = 20;
constexpr std::size_t kZip64EndRecordBytes = 56;
constexpr std::size_t kCentralHeaderBytes = 46;
constexpr std::size_t kLocalHeaderBytes = 30;

// Zip numbers are little-endian and may lie at any offset, so they are put together byte by byte,
// whatever the alignment or the machine's own order: 34 12 gives 0x1234.
std::uint16_t read16(const unsigned char* at) noexcept {
    return static_cast<std::uint16_t>(at[0] | (at[1] << 8));
}
std::uint32_t read32(const unsigned char* at) noexcept {
    return static_cast<std::uint32_t>(read16(at)) | (static_cast<std::uint32_t>(read16(at + 2)) << 16);
}
std::uint64_t read64(const unsigned char* at) noexcept {
    return static_cast<std::uint64_t>(read32(at)) | (static_cast<std::uint64_t>(read32(at + 4)) << 32);
}

// A short read counts as a failure too, so callers never parse a partly filled buffer.
bool readExactly(int fd, void* into, std::size_t count, std::uint64_t offset) {
    return file_access::readAt(fd, into, count, offset) == static_cast<std::int64_t>(count);
}

// FNV-1a, 64 bits: enough to see that a header read again is the one read before.
std::uint64_t hashBytes(const unsigned char* bytes, std::size_t count, std::uint64_t hash) noexcept {
    for (std::size_t i = 0; i < count; ++i) {
        hash = (hash ^ bytes[i]) * 0x100000001b3ULL;
    }
    return hash;
}
constexpr std::uint64_t kHashStart = 0xcbf29ce484222325ULL;

// Reads the central directory front to back, a MiB at a time.
class SequentialReader {
public:
    SequentialReader(int fd, std::uint64_t start, std::uint64_t end) : m_fd(fd), m_next(start), m_end(end) {}

    // The next `count` bytes, valid until the next call; null past the end or on a read error.
    const unsigned char* take(std::size_t count) {
        // A count of zero loads nothing and gives a non-null pointer, so an empty name or comment
        // is not taken for a failure.
        if (m_used + count > m_buffer.size()) {
            // Unread bytes move to the front before more are added, so a record that straddles two
            // loads still comes out in one piece.
            m_buffer.erase(0, m_used);
            m_used = 0;
            const std::uint64_t left = m_end - m_next;
            // At least `count` and normally a MiB, but never beyond the directory's end: with 10
            // bytes unread and 20 left to load, a request for 46 fails without reading.
            const std::size_t wanted =
                static_cast<std::size_t>(std::min<std::uint64_t>(left, std::max<std::size_t>(count, kChunk)));
            if (m_buffer.size() + wanted < count) {
                return nullptr;
            }
            const std::size_t had = m_buffer.size();
            m_buffer.resize(had + wanted);
            if (!readExactly(m_fd, m_buffer.data() + had, wanted, m_next)) {
                return nullptr;
            }
            m_next += wanted;
            if (m_buffer.size() < count) {
                return nullptr;
            }
        }
        const auto* at = reinterpret_cast<const unsigned char*>(m_buffer.data() + m_used);
        m_used += count;
        return at;
    }

private:
    static constexpr std::size_t kChunk = std::size_t{1} << 20;
    int m_fd;
    // File offset of the next byte to load; the next one to hand out is at m_used in the buffer.
    std::uint64_t m_next;
    std::uint64_t m_end;
    std::string m_buffer;
    std::size_t m_used = 0;
};

struct Directory {
    std::uint64_t entries = 0;
    std::uint64_t offset = 0;
    std::uint64_t size = 0;
};

std::optional<Directory> findDirectory(int fd, std::uint64_t size) {
    if (size < kEndRecordBytes) {
        return std::nullopt;
    }
    const std::size_t tailBytes =
        static_cast<std::size_t>(std::min<std::uint64_t>(size, kEndRecordBytes + kLongestComment));
    std::string tail(tailBytes, '\0');
    const std::uint64_t tailStart = size - tailBytes;
    if (!readExactly(fd, tail.data(), tailBytes, tailStart)) {
        return std::nullopt;
    }
    const auto* bytes = reinterpret_cast<const unsigned char*>(tail.data());
    // The end record whose comment runs exactly to the end of the file, as libzip requires too.
    for (std::size_t at = tailBytes - kEndRecordBytes + 1; at-- > 0;) {
        const unsigned char* record = bytes + at;
        // The signature may turn up by chance in a comment or in data, so the comment length must
        // also account for the bytes left: in a 1000-byte file, a record at 968 must announce 1000
        // - 968 - 22 = 10.
        if (std::memcmp(record, "PK\x05\x06", 4) != 0 || read16(record + 20) != tailBytes - at - kEndRecordBytes) {
            continue;
        }
        Directory directory{read16(record + 10), read32(record + 16), read32(record + 12)};
        const std::uint64_t recordOffset = tailStart + at;
        // A ZIP64 locator, when there is one, stands directly before the end record. Without it
        // the values above hold; with it, an unreadable ZIP64 record is a failure, since those
        // values may be mere overflow marks.
        if (recordOffset >= kLocatorBytes) {
            std::array<unsigned char, kLocatorBytes> locator{};
            if (readExactly(fd, locator.data(), locator.size(), recordOffset - kLocatorBytes) &&
                std::memcmp(locator.data(), "PK\x06\x07", 4) == 0) {
                std::array<unsigned char, kZip64EndRecordBytes> record64{};
                if (!readExactly(fd, record64.data(), record64.size(), read64(locator.data() + 8)) ||
                    std::memcmp(record64.data(), "PK\x06\x06", 4) != 0) {
                    return std::nullopt;
                }
                directory = {read64(record64.data() + 32), read64(record64.data() + 48), read64(record64.data() + 40)};
            }
        }
        return directory;
    }
    return std::nullopt;
}

}  // namespace

std::optional<LocalHeader> readLocalHeader(int fd, std::uint64_t offset) {
    std::array<unsigned char, kLocalHeaderBytes> fixed{};
    if (!readExactly(fd, fixed.data(), fixed.size(), offset) || std::memcmp(fixed.data(), "PK\x03\x04", 4) != 0) {
        return std::nullopt;
    }
    // Two 16-bit lengths, name and extra field, so the buffer stays under 128 KiB whatever the
    // header says.
    const std::size_t variable = std::size_t{read16(fixed.data() + 26)} + read16(fixed.data() + 28);
    std::string rest(variable, '\0');
    if (!readExactly(fd, rest.data(), variable, offset + kLocalHeaderBytes)) {
        return std::nullopt;
    }
    LocalHeader header;
    header.hash = hashBytes(reinterpret_cast<const unsigned char*>(rest.data()), variable,
                            hashBytes(fixed.data(), fixed.size(), kHashStart));
    header.end = offset + kLocalHeaderBytes + variable;
    return header;
}

std::optional<std::vector<EntryPlace>> readEntryPlaces(int fd, std::uint64_t size) {
    const std::optional<Directory> directory = findDirectory(fd, size);
    // Comparing with size - offset avoids a sum that could wrap. The entry count is held to what
    // the directory can contain, 10 at most for 460 bytes, so a false count cannot cause a huge
    // reservation below.
    if (!directory || directory->offset > size || directory->size > size - directory->offset ||
        directory->entries > directory->size / kCentralHeaderBytes) {
        return std::nullopt;
    }
    std::vector<EntryPlace> places;
    places.reserve(static_cast<std::size_t>(directory->entries));
    SequentialReader reader(fd, directory->offset, directory->offset + directory->size);
    for (std::uint64_t index = 0; index < directory->entries; ++index) {
        const unsigned char* header = reader.take(kCentralHeaderBytes);
        if (header == nullptr || std::memcmp(header, "PK\x01\x02", 4) != 0) {
            return std::nullopt;
        }
        EntryPlace place;
        place.method = read16(header + 10);
        place.crc = read32(header + 16);
        place.compressedSize = read32(header + 20);
        const std::uint32_t uncompressed = read32(header + 24);
        place.headerOffset = read32(header + 42);
        const std::size_t nameBytes = read16(header + 28);
        const std::size_t extraBytes = read16(header + 30);
        const std::size_t commentBytes = read16(header + 32);
        if (reader.take(nameBytes) == nullptr) {
            return std::nullopt;
        }
        const unsigned char* extra = reader.take(extraBytes);
        if (extra == nullptr || reader.take(commentBytes) == nullptr) {
            return std::nullopt;
        }
        // Sizes and offsets too large for their field are in the ZIP64 extra field (id 1), in
        // this order, each only when its field says 0xffffffff.
        for (std::size_t at = 0; at + 4 <= extraBytes;) {
            const std::uint16_t id = read16(extra + at);
            const std::size_t length = read16(extra + at + 2);
            const unsigned char* field = extra + at + 4;
            // A field that claims more than is left ends the walk, and the entry keeps its 32-bit
            // values.
            if (at + 4 + length > extraBytes) {
                break;
            }
            if (id == 1) {
                std::size_t used = 0;
                const auto take64 = [&](std::uint64_t& value) {
                    if (used + 8 <= length) {
                        value = read64(field + used);
                        used += 8;
                    }
                };
                // The uncompressed size is not kept, but must be stepped over to reach the others:
                // if it and the offset are 0xffffffff and the compressed size is not, bytes 0 to 7
                // are skipped and 8 to 15 give the offset.
                std::uint64_t ignored = 0;
                if (uncompressed == 0xffffffff) {
                    take64(ignored);
                }
                if (place.compressedSize == 0xffffffff) {
                    take64(place.compressedSize);
                }
                if (place.headerOffset == 0xffffffff) {
                    take64(place.headerOffset);
                }
                break;
            }
            at += 4 + length;
        }
        // The data's start comes from the local header because its name and extra field lengths
        // may differ from those in the central directory.
        const std::optional<LocalHeader> local = readLocalHeader(fd, place.headerOffset);
        // The header's end is checked first, so that the subtraction cannot wrap.
        if (!local || local->end > size || place.compressedSize > size - local->end) {
            return std::nullopt;
        }
        place.headerHash = local->hash;
        place.dataOffset = local->end;
        places.push_back(place);
    }
    return places;
}

}  // namespace quintolane::gedzip
