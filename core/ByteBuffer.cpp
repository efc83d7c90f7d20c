#include "core/ByteBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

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
    : data_(std::exchange(other.data_, nullptr)),
      size_(std::exchange(other.size_, 0)),
      capacity_(std::exchange(other.capacity_, 0)),
      mapsFile_(std::exchange(other.mapsFile_, false)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
        mapsFile_ = std::exchange(other.mapsFile_, false);
    }
    return *this;
}

ByteBuffer ByteBuffer::mapFile(int fd, std::size_t size) {
    ByteBuffer buffer;
    if (size == 0) {
        return buffer;
    }
    // Populated at once: the pages are those of the system's file cache, so nothing is copied and
    // no fresh memory is faulted in, which for a big file is most of what reading it would cost.
    void* block = mmap(nullptr, size, PROT_READ, MAP_PRIVATE | MAP_POPULATE, fd, 0);
    if (block == MAP_FAILED) {
        throw std::system_error(errno, std::generic_category());
    }
    buffer.data_ = static_cast<char*>(block);
    buffer.size_ = size;
    buffer.capacity_ = size;
    buffer.mapsFile_ = true;
    return buffer;
}

void ByteBuffer::makeWritable() {
    if (mapsFile_ && mprotect(data_, capacity_, PROT_READ | PROT_WRITE) != 0) {
        throw std::system_error(errno, std::generic_category());
    }
}

void ByteBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
    }
    if (mapsFile_) {
        throw std::bad_alloc();  // never asked of a mapping: a mapped file is complete
    }
    const std::size_t bytes = roundToPages(capacity);
    void* block = nullptr;
    if (data_ == nullptr) {
        block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    } else {
        block = mremap(data_, capacity_, bytes, MREMAP_MAYMOVE);
    }
    if (block == MAP_FAILED) {
        throw std::bad_alloc();
    }
    if (bytes >= kHugePageWorthy) {
        // Fewer page faults while the file is read in; a refusal only costs speed.
        (void)madvise(block, bytes, MADV_HUGEPAGE);
    }
    data_ = static_cast<char*>(block);
    capacity_ = bytes;
}

void ByteBuffer::release() noexcept {
    if (data_ != nullptr) {
        munmap(data_, capacity_);
        data_ = nullptr;
        size_ = 0;
        capacity_ = 0;
        mapsFile_ = false;
    }
}

}  // namespace quintolane
