#include "core/platform/ByteBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <system_error>

#include "core/platform/posix/MappingFaults.h"

namespace quintolane {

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
    buffer.m_watchSlot = mapping_faults::watch(block, size, PROT_READ);
    return buffer;
}

bool ByteBuffer::populate(std::size_t offset, std::size_t length) noexcept {
    const auto page = static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
    const std::size_t start = offset / page * page;
    const std::size_t end = std::min(offset + length, m_size);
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
    return m_data != nullptr && mapping_faults::vanished(m_watchSlot);
}

void ByteBuffer::release() noexcept {
    if (m_data != nullptr) {
        mapping_faults::unwatch(m_watchSlot);
        m_watchSlot = -1;
        munmap(m_data, m_size);
        m_data = nullptr;
        m_size = 0;
    }
}

}  // namespace quintolane
