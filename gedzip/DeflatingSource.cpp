/*
 * Supplies libzip with an archive entry that is read from a descriptor and deflated as libzip asks
 * for it, so the whole entry is never held in memory. libzip drives it through one callback:
 * opening resets the stream, each read yields compressed bytes, and the checksum and compressed
 * size are known only after the last one. Failures are left in m_error for libzip, while
 * exceptions wait in m_failure until rethrowFailure is called.
 */
#include "gedzip/DeflatingSource.h"

#include <cerrno>
#include <new>
#include <utility>

#include "core/platform/PlacedFileAccess.h"

namespace quintolane::gedzip {

namespace {
constexpr std::size_t kInputBytes = std::size_t{1} << 20;
constexpr int kRawDeflate = -MAX_WBITS;  // no zlib header: the zip format's own deflate data
constexpr int kMemoryLevel = 8;          // zlib's default
}  // namespace

DeflatingSource::DeflatingSource(int fd, std::uint64_t size, int level)
    : m_fd(fd), m_size(size), m_level(level), m_input(new char[kInputBytes]) {
    zip_error_init(&m_error);
}

// The descriptor is not closed here; it remains the caller's.
DeflatingSource::~DeflatingSource() {
    if (m_streamReady) {
        (void)deflateEnd(&m_stream);
    }
    zip_error_fini(&m_error);
}

// libzip keeps the bare pointer to this object, which must therefore outlive the source.
zip_source_t* DeflatingSource::makeSource(zip_t* archive) {
    return zip_source_function(archive, &DeflatingSource::call, this);
}

// To be called once libzip has returned. The exchange empties m_failure, so the same exception is
// not thrown twice.
void DeflatingSource::rethrowFailure() {
    if (m_failure) {
        std::rethrow_exception(std::exchange(m_failure, nullptr));
    }
}

zip_int64_t DeflatingSource::call(void* state, void* data, zip_uint64_t length, zip_source_cmd_t command) noexcept {
    auto* self = static_cast<DeflatingSource*>(state);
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

zip_int64_t DeflatingSource::failWith(int zipError, int systemError) {
    zip_error_set(&m_error, zipError, systemError);
    return -1;
}

zip_int64_t DeflatingSource::handle(void* data, zip_uint64_t length, zip_source_cmd_t command) {
    switch (command) {
        case ZIP_SOURCE_OPEN:
            return start();
        case ZIP_SOURCE_READ:
            return read(static_cast<char*>(data), length);
        // The deflate state and the totals stay as they are, so a stat after closing can still
        // give the checksum and compressed size. The state is freed by the next start or the
        // destructor.
        case ZIP_SOURCE_CLOSE:
        case ZIP_SOURCE_FREE:
            return 0;
        case ZIP_SOURCE_STAT: {
            auto* status = ZIP_SOURCE_GET_ARGS(zip_stat_t, data, length, &m_error);
            if (status == nullptr) {
                return -1;
            }
            zip_stat_init(status);
            status->size = m_size;
            // Declaring the data as already deflated lets libzip store these bytes without
            // compressing them again.
            status->comp_method = ZIP_CM_DEFLATE;
            status->valid |= ZIP_STAT_SIZE | ZIP_STAT_COMP_METHOD;
            // Before the end these two values would be partial, so their valid bits stay unset.
            if (m_finished) {
                status->crc = crc();
                status->comp_size = m_written;
                status->valid |= ZIP_STAT_CRC | ZIP_STAT_COMP_SIZE;
            }
            return sizeof(zip_stat_t);
        }
        case ZIP_SOURCE_ERROR:
            return zip_error_to_data(&m_error, data, length);
        case ZIP_SOURCE_SUPPORTS:
            return ZIP_SOURCE_SUPPORTS_READABLE;
        default:
            return failWith(ZIP_ER_OPNOTSUPP);
    }
}

zip_int64_t DeflatingSource::start() {
    // A source may be opened more than once; the old state must be freed before the stream is
    // cleared, or its memory would leak.
    if (m_streamReady) {
        (void)deflateEnd(&m_stream);
        m_streamReady = false;
    }
    m_stream = z_stream{};
    if (deflateInit2(&m_stream, m_level, Z_DEFLATED, kRawDeflate, kMemoryLevel, Z_DEFAULT_STRATEGY) != Z_OK) {
        return failWith(ZIP_ER_ZLIB);
    }
    m_streamReady = true;
    m_inputDone = m_finished = false;
    m_read = 0;
    m_written = 0;
    m_crc = crc32_z(0, nullptr, 0);
    return 0;
}

zip_int64_t DeflatingSource::read(char* into, std::size_t count) {
    m_stream.next_out = reinterpret_cast<Bytef*>(into);
    // zlib counts room in 32 bits, so a larger request gets a shorter answer.
    m_stream.avail_out = static_cast<uInt>(std::min<std::size_t>(count, UINT32_MAX));
    const uInt room = m_stream.avail_out;
    while (m_stream.avail_out > 0 && !m_finished) {
        // Input is refilled only when zlib has used it all, since a new read overwrites the same
        // buffer.
        if (m_stream.avail_in == 0 && !m_inputDone) {
            const std::int64_t got = file_access::readAt(m_fd, m_input.get(), kInputBytes, m_read);
            if (got < 0) {
                return failWith(ZIP_ER_READ, errno);
            }
            const auto bytes = static_cast<std::size_t>(got);
            // The zip format's checksum covers the uncompressed bytes, so it is taken before
            // deflating.
            m_crc = crc32_z(m_crc, reinterpret_cast<const Bytef*>(m_input.get()), bytes);
            m_read += bytes;
            // For 2.5 MiB the third read reaches m_size and ends the input without another read.
            // The zero test ends it for an empty or shortened file.
            m_inputDone = bytes == 0 || m_read >= m_size;
            m_stream.next_in = reinterpret_cast<Bytef*>(m_input.get());
            m_stream.avail_in = static_cast<uInt>(bytes);
            if (m_watch && bytes > 0) {
                m_watch(bytes);
            }
        }
        // Once input is done, Z_FINISH is repeated, over several reads if need be, until zlib
        // reports the end of the stream.
        const int result = deflate(&m_stream, m_inputDone ? Z_FINISH : Z_NO_FLUSH);
        if (result == Z_STREAM_END) {
            m_finished = true;
        } else if (result != Z_OK && result != Z_BUF_ERROR) {
            return failWith(ZIP_ER_ZLIB);
        }
    }
    // zlib's own count is an unsigned long, of 32 bits on some systems.
    m_written += room - m_stream.avail_out;
    // After the end the loop is skipped and this gives 0, which tells libzip that the data is
    // complete.
    return static_cast<zip_int64_t>(room - m_stream.avail_out);
}

}  // namespace quintolane::gedzip
