#pragma once

#include <zip.h>

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>

#include "core/WriteBehind.h"

namespace quintolane::gedzip {

// A libzip source over open files, which stay the caller's: a file read from `readFd` (an archive,
// or the processed text to put into one) and, for an archive that libzip rewrites, the file it is
// written to, given by writeTo(). libzip reads and writes a few KiB at a time: reads that follow
// each other are served from 1 MiB read ahead, writes gathered by the MiB. Nothing is renamed or
// removed here; the owner of the written file puts it in place.
class FileSource {
public:
    // Told of every read libzip makes, with the bytes it gets; may throw to end it (libzip then
    // fails, and rethrowFailure() gives the exception back).
    using ReadWatch = std::function<void(std::uint64_t offset, const char* bytes, std::size_t count)>;

    // `writable`: libzip may write the archive (see writeTo()); it must know when it opens it.
    FileSource(int readFd, std::uint64_t size, bool writable = false);
    ~FileSource();
    FileSource(const FileSource&) = delete;
    FileSource& operator=(const FileSource&) = delete;

    // A new libzip source that reads and writes through this object, which must outlive it; null
    // when libzip cannot make one (it says why).
    [[nodiscard]] zip_source_t* makeSource(zip_t* archive);
    [[nodiscard]] zip_source_t* makeSource(zip_error_t* error);

    // Where the archive goes when libzip writes it.
    void writeTo(int fd);
    void watchReads(ReadWatch watch) { m_watch = std::move(watch); }

    // True once libzip has written the archive whole.
    [[nodiscard]] bool committed() const noexcept { return m_committed; }

    // When a call to libzip failed because of this source's watcher or of memory, the exception
    // that ended it, thrown again; nothing otherwise.
    void rethrowFailure();

private:
    static zip_int64_t call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept;
    zip_int64_t handle(void* data, zip_uint64_t length, zip_source_cmd_t command);
    zip_int64_t read(char* into, std::size_t count);
    zip_int64_t write(const char* bytes, std::size_t count);
    bool flushWrites();
    zip_int64_t failWith(int zipError, int systemError = 0);

    int m_readFd;
    std::uint64_t m_size;
    bool m_writable;
    std::uint64_t m_position = 0;
    std::unique_ptr<char[]> m_readAhead;
    std::uint64_t m_aheadStart = 0;
    std::size_t m_aheadCount = 0;
    std::uint64_t m_lastReadEnd = ~std::uint64_t{0};
    ReadWatch m_watch;

    int m_writeFd = -1;
    std::unique_ptr<char[]> m_writeBuffer;
    std::uint64_t m_bufferStart = 0;  // where the buffered bytes go
    std::size_t m_buffered = 0;
    std::uint64_t m_writePosition = 0;
    std::uint64_t m_writeEnd = 0;
    std::unique_ptr<WriteBehind> m_writeBehind;
    bool m_committed = false;

    zip_error_t m_error{};
    std::exception_ptr m_failure;
};

}  // namespace quintolane::gedzip
