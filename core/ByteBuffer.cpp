#include "ByteBuffer.h"

#include <sys/mman.h>
#include <unistd.h>

#include <cstring>
#include <new>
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
      capacity_(std::exchange(other.capacity_, 0)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        data_ = std::exchange(other.data_, nullptr);
        size_ = std::exchange(other.size_, 0);
        capacity_ = std::exchange(other.capacity_, 0);
    }
    return *this;
}

void ByteBuffer::reserve(std::size_t capacity) {
    if (capacity <= capacity_) {
        return;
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
    }
}

}  // namespace quintolane
