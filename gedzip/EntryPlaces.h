#pragma once

#include <cstdint>
#include <optional>
#include <vector>

namespace quintolane::gedzip {

// Where each entry of a zip file lies, read from its central directory and local headers by this
// program itself, beside libzip, which does not tell: so that the archive can be looked at again
// before a result is saved, and the bytes libzip copies can be followed.
struct EntryPlace {
    std::uint64_t headerOffset = 0;    // of its local header
    std::uint64_t dataOffset = 0;      // of its stored (compressed) bytes, right after that header
    std::uint64_t compressedSize = 0;  // as the central directory says
    std::uint32_t crc = 0;
    std::uint16_t method = 0;
    std::uint64_t headerHash = 0;  // of the local header's bytes, name and extra fields included
};

// The places of the entries of the zip file open as `fd`, `size` bytes long, in the order of its
// central directory; nothing when it does not read as a zip file (libzip says why).
[[nodiscard]] std::optional<std::vector<EntryPlace>> readEntryPlaces(int fd, std::uint64_t size);

// The hash of the local header at `offset` as it reads now, and the end of that header; nothing
// when it cannot be read or is no local header.
struct LocalHeader {
    std::uint64_t hash = 0;
    std::uint64_t end = 0;
};
[[nodiscard]] std::optional<LocalHeader> readLocalHeader(int fd, std::uint64_t offset);

}  // namespace quintolane::gedzip
