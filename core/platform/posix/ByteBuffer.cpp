#include "core/platform/ByteBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "core/platform/posix/MappingFaults.h"

namespace quintolane {

namespace {

std::size_t roundToPages(std::size_t bytes) {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    return (bytes + page - 1) / page * page;
}

constexpr std::size_t kHugePageWorthy = 8U << 20;

}  // namespace

ByteBuffer::~ByteBuffer() {
    release();
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_capacity(std::exchange(other.m_capacity, 0)),
      m_mapsFile(std::exchange(other.m_mapsFile, false)),
      m_watchSlot(std::exchange(other.m_watchSlot, -1)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_capacity = std::exchange(other.m_capacity, 0);
        m_mapsFile = std::exchange(other.m_mapsFile, false);
        m_watchSlot = std::exchange(other.m_watchSlot, -1);
    }
    return *this;
}

ByteBuffer ByteBuffer::mapFile(int fd, std::size_t size) {
    ByteBuffer buffer;
    if (size == 0) {
        return buffer;
    }
    // The pages are those of the system's file cache, so nothing is copied. They are not read in
    // yet: the text may end at a NUL byte long before the file does (a sparse file of zeros).
    void* block = mmap(nullptr, size, PROT_READ, MAP_PRIVATE, fd, 0);
    if (block == MAP_FAILED) {
        throw std::system_error(errno, std::generic_category());
    }
    buffer.m_data = static_cast<char*>(block);
    buffer.m_size = size;
    buffer.m_capacity = size;
    buffer.m_mapsFile = true;
    buffer.m_watchSlot = mapping_faults::watch(block, size, PROT_READ);
    return buffer;
}

bool ByteBuffer::populate(std::size_t offset, std::size_t length) noexcept {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t start = offset / page * page;
    const std::size_t end = std::min(offset + length, m_capacity);
    if (m_data == nullptr || start >= end) {
        return true;
    }
    // Faulting the pages in one at a time would cost a trap for every few of them.
    if (madvise(m_data + start, end - start, MADV_POPULATE_READ) == 0) {
        return true;
    }
    if (errno == EINVAL) {
        (void)madvise(m_data + start, end - start, MADV_WILLNEED);  // an older system: read ahead at least
        return true;
    }
    return false;  // EFAULT: past the end of the file, which is shorter now than when it was mapped
}

bool ByteBuffer::pagesVanished() const noexcept {
    return m_mapsFile && mapping_faults::vanished(m_watchSlot);
}

void ByteBuffer::reserve(std::size_t capacity) {
    if (capacity <= m_capacity) {
        return;
    }
    if (m_mapsFile) {
        throw std::bad_alloc();  // never asked of a mapping: a mapped file is complete
    }
    const std::size_t bytes = roundToPages(capacity);
    void* block = nullptr;
    if (m_data == nullptr) {
        block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    } else {
        block = mremap(m_data, m_capacity, bytes, MREMAP_MAYMOVE);
    }
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (bytes >= kHugePageWorthy) {
        // Fewer page faults while the file is read in; a refusal only costs speed.
        (void)madvise(block, bytes, MADV_HUGEPAGE);
    }
    m_data = static_cast<char*>(block);
    m_capacity = bytes;
}

void ByteBuffer::release() noexcept {
    if (m_data != nullptr) {
        mapping_faults::unwatch(m_watchSlot);
        m_watchSlot = -1;
        munmap(m_data, m_capacity);
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
        m_mapsFile = false;
    }
}

}  // namespace quintolane
