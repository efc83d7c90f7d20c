#include "core/platform/ByteBuffer.h"

#include <utility>

// Ownership of a view is the same on every system; only mapping and releasing it differ, in the
// platform folders.
namespace quintolane {

ByteBuffer::~ByteBuffer() {
    release();
}

ByteBuffer::ByteBuffer(ByteBuffer&& other) noexcept
    : m_data(std::exchange(other.m_data, nullptr)),
      m_size(std::exchange(other.m_size, 0)),
      m_watchSlot(std::exchange(other.m_watchSlot, -1)) {}

ByteBuffer& ByteBuffer::operator=(ByteBuffer&& other) noexcept {
    if (this != &other) {
        release();
        m_data = std::exchange(other.m_data, nullptr);
        m_size = std::exchange(other.m_size, 0);
        m_watchSlot = std::exchange(other.m_watchSlot, -1);
    }
    return *this;
}

}  // namespace quintolane
