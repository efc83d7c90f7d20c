#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>

namespace quintolane {

// Bytes gathered into chunks of 1 MiB and handed to the system a chunk at a time. A stream
// without a file descriptor (-1) keeps nothing, for runs that write no result.
class OutputStream {
public:
    static constexpr std::size_t kChunkBytes = std::size_t{1} << 20;

    // `nameForErrors` is the file the user knows this stream as, for messages; empty for standard
    // output.
    OutputStream(int fd, std::filesystem::path nameForErrors);
    // A stream that appends what it is given to `memory`.
    explicit OutputStream(std::string& memory);
    OutputStream(const OutputStream&) = delete;
    OutputStream& operator=(const OutputStream&) = delete;

    void write(const char* bytes, std::size_t count) {
        if (count <= kChunkBytes - m_used) {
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

    // Throws QuintolaneError naming the file when the system refuses the bytes.
    void flush();

private:
    void copyIn(const char* bytes, std::size_t count);
    void writeLarge(const char* bytes, std::size_t count);
    void writeAll(const char* bytes, std::size_t count);

    int m_fd = -1;
    std::string* m_memory = nullptr;
    std::filesystem::path m_name;
    std::unique_ptr<char[]> m_chunk;
    std::size_t m_used = 0;
};

}  // namespace quintolane
