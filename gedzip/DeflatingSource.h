#pragma once

#include <zip.h>
#include <zlib.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

namespace quintolane::gedzip {

// A libzip source that gives the bytes of an open file deflated, read a MiB at a time: libzip
// copies them as they come, as for an entry already compressed, instead of compressing them
// itself, which it would do at zlib's highest level whatever it is asked (it keeps no level for an
// entry whose method does not change). The checksum and the sizes are known once all is read.
class DeflatingSource {
public:
    // Told of every piece of the file read, with its size; may throw to end the writing (libzip then
    // fails, and rethrowFailure() gives the exception back).
    using InputWatch = std::function<void(std::size_t count)>;

    DeflatingSource(int fd, std::uint64_t size, int level);
    ~DeflatingSource();
    DeflatingSource(const DeflatingSource&) = delete;
    DeflatingSource& operator=(const DeflatingSource&) = delete;

    // A new libzip source that reads through this object, which must outlive it; null when libzip
    // cannot make one.
    [[nodiscard]] zip_source_t* makeSource(zip_t* archive);
    void watchInput(InputWatch watch) { m_watch = std::move(watch); }

    // Once all is read: the file's checksum and the bytes of it read.
    [[nodiscard]] std::uint32_t crc() const noexcept { return static_cast<std::uint32_t>(m_crc); }
    [[nodiscard]] std::uint64_t bytesRead() const noexcept { return m_read; }

    // When a call to libzip failed because of the watcher or of memory, the exception that ended
    // it, thrown again; nothing otherwise.
    void rethrowFailure();

private:
    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept;
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t start();
    zip_int64_t read(char* into, std::size_t count);
    zip_int64_t failWith(int zipError, int systemError = 0);

    int m_fd;
    std::uint64_t m_size;
    int m_level;
    z_stream m_stream{};
    bool m_streamReady = false;
    bool m_inputDone = false;
    bool m_finished = false;
    std::unique_ptr<char[]> m_input;
    std::uint64_t m_read = 0;
    std::uint64_t m_written = 0;
    uLong m_crc = 0;
    InputWatch m_watch;
    zip_error_t m_error{};
    std::exception_ptr m_failure;
};

}  // namespace quintolane::gedzip
