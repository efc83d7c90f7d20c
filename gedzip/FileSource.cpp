/*
 * Answers libzip's source commands with positioned reads and writes on descriptors held by the
 * caller. libzip comes in through `call`, which hands the command to `handle` and turns exceptions
 * into error codes, while the exception itself waits for rethrowFailure. Reading and writing keep
 * separate positions and separate buffers, each buffer covering one contiguous stretch of its
 * file. writeTo must have given a descriptor before libzip begins to write.
 */
#include "gedzip/FileSource.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "core/platform/PlacedFileAccess.h"
#include "core/platform/WriteOut.h"

namespace quintolane::gedzip {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{1} << 20;
// A read that does not follow the one before (a local header looked up) takes only what it asks,
// rounded up to a page: reading ahead there would read a MiB of an entry for each of its headers.
constexpr std::size_t kPage = 4096;

}  // namespace

FileSource::FileSource(int readFd, std::uint64_t size, bool writable)
    : m_readFd(readFd), m_size(size), m_writable(writable), m_readAhead(new char[kBufferBytes]) {
    zip_error_init(&m_error);
}

FileSource::~FileSource() {
    zip_error_fini(&m_error);
}

zip_source_t* FileSource::makeSource(zip_t* archive) {
    return zip_source_function(archive, &FileSource::call, this);
}

zip_source_t* FileSource::makeSource(zip_error_t* error) {
    return zip_source_function_create(&FileSource::call, this, error);
}

void FileSource::writeTo(int fd) {
    m_writeFd = fd;
    if (fd >= 0 && !m_writeBuffer) {
        m_writeBuffer.reset(new char[kBufferBytes]);
    }
}

void FileSource::rethrowFailure() {
    if (m_failure) {
        // Emptied as it is thrown, so one failure is reported once.
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
}

zip_int64_t FileSource::call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept {
    auto* self = static_cast<FileSource*>(state);
    // Nothing may leave through libzip's C frames: the exception is kept for the caller of libzip.
    try {
        return self->handle(data, length, command);
    } catch (const std::bad_alloc&) {
        self->m_failure = std::current_exception();
        return self->failWith(ZIP_ER_MEMORY);
    } catch (...) {
        self->m_failure = std::current_exception();
        return self->failWith(ZIP_ER_CANCELLED);
    }
}

// Returns -1 so that a handler can record the error and return in one step; libzip fetches it
// afterwards with ZIP_SOURCE_ERROR.
zip_int64_t FileSource::failWith(int zipError, int systemError) {
    zip_error_set(&m_error, zipError, systemError);
    return -1;
}

zip_int64_t FileSource::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_OPEN:
            // The read-ahead stays usable, being tied to file offsets and not to this position.
            m_position = 0;
            return 0;
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
        case ZIP_SOURCE_REMOVE:  // the file is its owner's to remove
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* status = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
            if (status == nullptr) {
                return -1;
            }
            zip_stat_init(status);
            status->size = m_size;
            status->valid |= ZIP_STAT_SIZE;
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SEEK: {
            const zip_int64_t to = zip_source_seek_compute_offset(m_position, m_size, data, length, &m_error);
            if (to < 0) {
                return -1;
            }
            m_position = static_cast<std::uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL:
            return static_cast<zip_int64_t>(m_position);
        case ZIP_SOURCE_SUPPORTS:
            return m_writable ? ZIP_SOURCE_SUPPORTS_WRITABLE : ZIP_SOURCE_SUPPORTS_SEEKABLE;
        case ZIP_SOURCE_BEGIN_WRITE:
            if (m_writeFd < 0) {
                return failWith(ZIP_ER_RDONLY);
            }
            m_writePosition = m_writeEnd = m_bufferStart = 0;
            m_buffered = 0;
            m_committed = false;
            try {
                if (platform::canStartWriteOut()) {
                    m_writeBehind = std::make_unique<WriteBehind>(m_writeFd);
                }
            } catch (const std::system_error&) {
                // No thread to spare: the final sync writes everything, as it would anyway.
            }
            return 0;
        case ZIP_SOURCE_WRITE:
            return write(static_cast<const char*>(data), length);
        case ZIP_SOURCE_SEEK_WRITE: {
            // The buffer holds one contiguous run, so it is emptied before the position moves.
            if (!flushWrites()) {
                return -1;
            }
            // Seeks from the end count from the furthest byte written: after 1000 bytes and a
            // return to 100, the end is still 1000.
            const zip_int64_t to = zip_source_seek_compute_offset(m_writePosition, m_writeEnd, data, length, &m_error);
            if (to < 0) {
                return -1;
            }
            m_writePosition = m_bufferStart = static_cast<std::uint64_t>(to);
            return 0;
        }
        case ZIP_SOURCE_TELL_WRITE:
            return static_cast<zip_int64_t>(m_writePosition);
        case ZIP_SOURCE_COMMIT_WRITE:
            // The flush comes before finish() because it may still report new bytes to the
            // write-behind; m_committed is set only once both steps are through.
            if (!flushWrites()) {
                return -1;
            }
            if (m_writeBehind) {
                m_writeBehind->finish();
            }
            m_committed = true;
            return 0;
        case ZIP_SOURCE_ROLLBACK_WRITE:
            // Only bytes still in memory are dropped; those already written stay in the file.
            m_buffered = 0;
            if (m_writeBehind) {
                m_writeBehind->finish();
            }
            return 0;
        default:
            return failWith(ZIP_ER_OPNOTSUPP);
    }
}

zip_int64_t FileSource::read(char* into, std::size_t count) {
    const std::uint64_t at = m_position;
    // Cut to the size given at construction; the inner min keeps the subtraction from wrapping if
    // the position lies beyond it. At 900 of 1000, a request for 4096 gives 100.
    count = static_cast<std::size_t>(std::min<std::uint64_t>(count, m_size - std::min(at, m_size)));
    std::size_t served = 0;
    while (served < count) {
        const std::uint64_t here = at + served;
        if (here >= m_aheadStart && here < m_aheadStart + m_aheadCount) {
            const std::size_t inside = here - m_aheadStart;
            const std::size_t piece = std::min(count - served, m_aheadCount - inside);
            std::memcpy(into + served, m_readAhead.get() + inside, piece);
            served += piece;
            continue;
        }
        const std::size_t wanted = count - served;
        // A large request goes directly into libzip's buffer and leaves the read-ahead as it is; a
        // short read is returned as it came.
        if (wanted >= kBufferBytes) {
            const std::int64_t got = file_access::readAt(m_readFd, into + served, wanted, here);
            if (got < 0) {
                return failWith(ZIP_ER_READ, errno);
            }
            served += static_cast<std::size_t>(got);
            break;
        }
        // A miss exactly where the last read ended loads up to a full MiB. Elsewhere the need is
        // rounded up to pages: 30 bytes ask for 4096, 5000 for 8192. m_lastReadEnd starts at all
        // ones, so the first read is not taken for a continuation.
        const std::size_t ahead =
            here == m_lastReadEnd ? kBufferBytes : std::min(kBufferBytes, (wanted + kPage - 1) / kPage * kPage);
        const std::int64_t got = file_access::readAt(m_readFd, m_readAhead.get(), ahead, here);
        if (got < 0) {
            return failWith(ZIP_ER_READ, errno);
        }
        m_aheadStart = here;
        m_aheadCount = static_cast<std::size_t>(got);
        if (got == 0) {
            break;  // the file is shorter than it was: libzip says the archive ends too soon
        }
    }
    m_position = at + served;
    m_lastReadEnd = m_position;
    // Told after the position has moved, of the bytes libzip gets and not of those read ahead. If
    // the watcher throws, `call` turns that into a failed read.
    if (m_watch && served > 0) {
        m_watch(at, into, served);
    }
    return static_cast<zip_int64_t>(served);
}

zip_int64_t FileSource::write(const char* bytes, std::size_t count) {
    if (m_buffered > 0 && m_bufferStart + m_buffered != m_writePosition) {
        if (!flushWrites()) {
            return -1;
        }
    }
    if (m_buffered == 0) {
        m_bufferStart = m_writePosition;
    }
    // Pieces are not split: with 1040000 bytes buffered, 10000 more would pass 1048576, so the old
    // ones go out and the new ones start an empty buffer.
    if (m_buffered + count > kBufferBytes) {
        if (!flushWrites()) {
            return -1;
        }
        m_bufferStart = m_writePosition;
    }
    // The buffer is empty here, since any buffered byte plus this count would have passed the
    // limit above; a direct write therefore overtakes nothing.
    if (count >= kBufferBytes) {
        if (!file_access::writeAll(m_writeFd, bytes, count, m_writePosition)) {
            return failWith(ZIP_ER_WRITE, errno);
        }
        m_bufferStart = m_writePosition + count;
    } else {
        std::memcpy(m_writeBuffer.get() + m_buffered, bytes, count);
        m_buffered += count;
    }
    m_writePosition += count;
    // Rewriting earlier bytes after a seek back must not lower the end.
    m_writeEnd = std::max(m_writeEnd, m_writePosition);
    return static_cast<zip_int64_t>(count);
}

bool FileSource::flushWrites() {
    if (m_buffered == 0) {
        return true;
    }
    if (!file_access::writeAll(m_writeFd, m_writeBuffer.get(), m_buffered, m_bufferStart)) {
        failWith(ZIP_ER_WRITE, errno);
        return false;
    }
    m_bufferStart += m_buffered;
    m_buffered = 0;
    if (m_writeBehind) {
        // The bytes counted in m_writeEnd have all been written by now: write() raises it only
        // after buffering or writing its piece, and the buffer has just been emptied.
        m_writeBehind->written(m_writeEnd);
    }
    return true;
}

}  // namespace quintolane::gedzip
