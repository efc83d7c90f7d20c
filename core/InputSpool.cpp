#include "core/InputSpool.h"

#include <cstdint>

#include "core/QuintolaneError.h"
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
    bytes.resize(static_cast<std::size_t>(got));
    return bytes;
}

std::unique_ptr<ScratchFile> spoolInput(int fd, std::string_view alreadyRead, const std::filesystem::path& folder,
                                        const std::filesystem::path& nameForErrors) {
    auto spool = std::make_unique<ScratchFile>(folder);
    const auto keep = [&](const char* bytes, std::size_t count) {
        if (!file_access::writeAll(spool->fd(), bytes, count)) {
            throw fileError("Impossible de garder les données lues dans le dossier", folder,
                            platform::lastSystemError());
        }
    };
    keep(alreadyRead.data(), alreadyRead.size());
    const std::unique_ptr<char[]> chunk(new char[kChunk]);
    for (;;) {
        const std::int64_t got = file_access::readFully(fd, chunk.get(), kChunk);
        if (got < 0) {
            throw fileError("Impossible de lire le fichier", nameForErrors, platform::lastSystemError());
        }
        if (got == 0) {
            break;
        }
        keep(chunk.get(), static_cast<std::size_t>(got));
    }
    return spool;
}

}  // namespace quintolane
