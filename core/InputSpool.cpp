/*
 * Copies an input that may be readable only once into a ScratchFile, beginning with the bytes
 * already taken from it. Both spoolInput and spoolText work through copyInto: the first creates
 * the file and copies to the end, the second fills the caller's file and lets a TextEndWatch end
 * the copy early.
 */
#include "core/InputSpool.h"

#include <cstdint>
#include <memory>

#include "core/QuintolaneError.h"
#include "core/TextEnd.h"
#include "core/platform/PlacedFileAccess.h"
#include "core/platform/SystemError.h"

namespace quintolane {

namespace {
constexpr std::size_t kChunk = std::size_t{1} << 20;
}  // namespace

std::string readFirstBytes(int fd, std::size_t count, const std::filesystem::path& nameForErrors) {
    std::string bytes(count, '\0');
    const std::int64_t got = file_access::readFully(fd, bytes.data(), count);
    if (got < 0) {
        throw fileError("Impossible de lire le fichier", nameForErrors, platform::lastSystemError());
    }
    // Cuts off the unused NUL filling: asking for 4 bytes of a 2-byte input returns 2.
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

namespace {

// Copies `alreadyRead`, then what `fd` gives, into `spool`, until the end, or until `watch` (when
// there is one) settles.
void copyInto(int fd, std::string_view alreadyRead, ScratchFile& spool, const std::filesystem::path& nameForErrors,
              TextEndWatch* watch) {
    const std::filesystem::path folder = spool.path().parent_path();
    const auto keep = [&](const char* bytes, std::size_t count) {
        if (!file_access::writeAll(spool.fd(), bytes, count)) {
            throw fileError("Impossible de garder les données lues dans le dossier", folder,
                            platform::lastSystemError());
        }
        // The watch sees bytes only once they are written, so those that settle it are in the
        // spool too. Without a watch this is false, and copying goes on to the end.
        return watch != nullptr && watch->take(bytes, count);
    };
    // When the bytes already read settle the watch, `fd` is not touched, as a read could wait on a
    // pipe.
    if (keep(alreadyRead.data(), alreadyRead.size())) {
        return;
    }
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    for (;;) {
        // A pipe gives what it has: waiting for a whole chunk would wait for what may never come.
        const std::int64_t got = watch != nullptr ? file_access::readSome(fd, chunk.get(), kChunk)
                                                  : file_access::readFully(fd, chunk.get(), kChunk);
        if (got < 0) {
            throw fileError("Impossible de lire le fichier", nameForErrors, platform::lastSystemError());
        }
        if (got == 0 || keep(chunk.get(), static_cast<std::size_t>(got))) {
            return;
        }
    }
}

}  // namespace

std::unique_ptr<ScratchFile> spoolInput(int fd, std::string_view alreadyRead, const std::filesystem::path& folder,
                                        const std::filesystem::path& nameForErrors) {
    // Owned here until the return, so an exception from the copy destroys the ScratchFile.
    auto spool = std::make_unique<ScratchFile>(folder);
    copyInto(fd, alreadyRead, *spool, nameForErrors, nullptr);
    return spool;
}

void spoolText(int fd, std::string_view alreadyRead, ScratchFile& spool, const std::filesystem::path& nameForErrors) {
    TextEndWatch watch;
    copyInto(fd, alreadyRead, spool, nameForErrors, &watch);
}

}  // namespace quintolane
