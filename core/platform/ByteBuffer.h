#pragma once

#include <cstddef>

namespace quintolane {

// A private, read-only view of a file, so that a file of hundreds of megabytes costs no memory of
// its own beyond the system's file cache. On POSIX the mapping is watched for pages that vanish
// because the file is cut short meanwhile (see posix/MappingFaults.h); on Windows a mapped file
// cannot be cut short.
class ByteBuffer {
public:
    ByteBuffer() noexcept = default;
    ~ByteBuffer();
    ByteBuffer(ByteBuffer&& other) noexcept;
    ByteBuffer& operator=(ByteBuffer&& other) noexcept;
    ByteBuffer(const ByteBuffer&) = delete;
    ByteBuffer& operator=(const ByteBuffer&) = delete;

    // The first `size` bytes of an open file, mapped copy-on-write: changes made here stay in this
    // process. No page is read yet. Throws std::system_error when the system refuses.
    [[nodiscard]] static ByteBuffer mapFile(int fd, std::size_t size);

    // Reads in the mapped pages of bytes [offset, offset + length) in one go, rather than a fault
    // at a time. False when they are gone because the file was cut short.
    [[nodiscard]] bool populate(std::size_t offset, std::size_t length) noexcept;

    // True once pages of the mapped file have vanished (the file was cut short while mapped); they
    // read as zeros.
    [[nodiscard]] bool pagesVanished() const noexcept;

    [[nodiscard]] const char* data() const noexcept { return m_data; }
    [[nodiscard]] std::size_t size() const noexcept { return m_size; }

private:
    void release() noexcept;

    char* m_data = nullptr;
    std::size_t m_size = 0;
    int m_watchSlot = -1;  // in MappingFaults
};

}  // namespace quintolane
