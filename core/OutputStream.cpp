#include "core/OutputStream.h"

#include <algorithm>
#include <cstring>
#include <system_error>

#include "core/QuintolaneError.h"
#include "core/platform/FileAccess.h"
#include "core/platform/SystemError.h"
#include "core/platform/WriteOut.h"

namespace quintolane {

namespace {
// Every write hands the system 256 KiB at most, however long the block: on some systems a write of
// a few MiB has the page cache take new large pages for it, which may cost several times the copy
// itself (a third of a run's time in the copy into the cache, now and then); in pieces of this size
// it does not, and the extra calls cost nothing that shows.
constexpr std::size_t kLargestWrite = std::size_t{256} << 10;
}  // namespace

OutputStream::OutputStream(int fd, std::filesystem::path nameForErrors, bool writeBehind)
    : m_fd(fd), m_name(std::move(nameForErrors)), m_chunk(new char[kChunkBytes]) {
    if (writeBehind && fd >= 0 && platform::canStartWriteOut()) {
        try {
            m_writeBehind = std::make_unique<WriteBehind>(fd);
        } catch (const std::system_error&) {
            // No thread to spare: the final sync writes everything, as it would anyway.
        }
    }
}

OutputStream::~OutputStream() = default;

void OutputStream::finish() {
    flush();
    if (m_writeBehind) {
        m_writeBehind->finish();
    }
}

OutputStream::OutputStream(std::string& memory) : m_memory(&memory), m_chunk(new char[kChunkBytes]) {}

void OutputStream::copyIn(const char* bytes, std::size_t count) {
    std::memcpy(m_chunk.get() + m_used, bytes, count);
    m_used += count;
}

void OutputStream::writeLarge(const char* bytes, std::size_t count) {
    if (count < kDirectBytes) {
        flush();
        copyIn(bytes, count);
        return;
    }
    flush();
    writeAll(bytes, count);
}

void OutputStream::flush() {
    writeAll(m_chunk.get(), m_used);
    m_used = 0;
}

void OutputStream::writeAll(const char* bytes, std::size_t count) {
    if (m_memory != nullptr) {
        m_memory->append(bytes, count);
        return;
    }
    if (m_fd < 0) {
        return;
    }
    while (count > 0) {
        const std::int64_t written = platform::writeSome(m_fd, bytes, std::min(count, kLargestWrite));
        if (written < 0) {
            const platform::SystemError error = platform::lastSystemError();
            if (m_name.empty()) {
                throw QuintolaneError("Impossible d'écrire sur la sortie standard : " +
                                      platform::systemErrorText(error));
            }
            throw fileError("Impossible d'écrire le fichier", m_name, error);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
        m_written += static_cast<std::uint64_t>(written);
        if (m_writeBehind) {
            m_writeBehind->written(m_written);
        }
    }
}

}  // namespace quintolane
