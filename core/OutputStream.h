#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string>

#include "core/WriteBehind.h"

namespace quintolane {

// Bytes gathered into chunks of 1 MiB and handed to the system a chunk at a time. A stream
// without a file descriptor (-1) keeps nothing, for runs that write no result.
class OutputStream {
public:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;
    // Blocks from this size on go to the system as they are, after what is gathered: copying them
    // into the chunk first would cost a second pass over every byte of a part's output.
    static constexpr std::size_t kDirectBytes = std::size_t{64} << 10;

    // `nameForErrors` is the file the user knows this stream as, for messages; empty for standard
    // output. With `writeBehind`, the system starts writing the data to the disk as it comes (see
    // WriteBehind), for a file that is synced once complete.
    OutputStream(int fd, std::filesystem::path nameForErrors, bool writeBehind = false);
    ~OutputStream();
    // A stream that appends what it is given to `memory`.
    explicit OutputStream(std::string& memory);
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void write(const char* bytes, std::size_t count) {
        if (count <= kChunkBytes - m_used && count < kDirectBytes) {
            copyIn(bytes, count);
        } else {
            writeLarge(bytes, count);
        }
    }

    // A place for `count` bytes (at most kChunkBytes) to be filled at once by the caller.
    [[nodiscard]] char* reserve(std::size_t count) {
        if (count > kChunkBytes - m_used) {
            flush();
        }
        char* place = m_chunk.get() + m_used;
        m_used += count;
        return place;
    }

    // Gives back the last `count` bytes of the place last reserved, which the caller left unfilled.
    void giveBack(std::size_t count) noexcept { m_used -= count; }

    // Throws QuintolaneError naming the file when the system refuses the bytes.
    void flush();

    // Flushes, and ends the writing behind: the stream is complete.
    void finish();

private:
    void copyIn(const char* bytes, std::size_t count);
    void writeLarge(const char* bytes, std::size_t count);
    void writeAll(const char* bytes, std::size_t count);

    int m_fd = -1;
    std::string* m_memory = nullptr;
    std::filesystem::path m_name;
    std::unique_ptr<char[]> m_chunk;
    std::size_t m_used = 0;
    std::uint64_t m_written = 0;  // bytes handed to the system
    std::unique_ptr<WriteBehind> m_writeBehind;
};

}  // namespace quintolane
