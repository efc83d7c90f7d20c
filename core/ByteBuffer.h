#pragma once

#include <cstddef>

namespace quintolane {

// A growable block of memory taken straight from the system in whole pages, so that a file of
// hundreds of megabytes costs its own size and nothing more; large blocks ask for huge pages.
class ByteBuffer {
public:
    ByteBuffer() noexcept = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // Makes room for at least `capacity` bytes, keeping the bytes already held. Throws
    // std::bad_alloc when the system refuses.
    void reserve(std::size_t capacity);
    void setSize(std::size_t size) noexcept { size_ = size; }

    [[nodiscard]] char* data() noexcept { return data_; }
    [[nodiscard]] const char* data() const noexcept { return data_; }
    [[nodiscard]] std::size_t size() const noexcept { return size_; }
    [[nodiscard]] std::size_t capacity() const noexcept { return capacity_; }

private:
    void release() noexcept;

    char* data_ = nullptr;
    std::size_t size_ = 0;
    std::size_t capacity_ = 0;
};

}  // namespace quintolane
