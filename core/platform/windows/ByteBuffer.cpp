#include "core/platform/ByteBuffer.h"

#include <windows.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <system_error>
#include <utility>

#include "core/platform/windows/Handles.h"

namespace quintolane {

namespace {

std::size_t roundToPages(std::size_t bytes) {
    SYSTEM_INFO system{};
    ::GetSystemInfo(&system);
    const std::size_t page = system.dwPageSize;
    return (bytes + page - 1) / page * page;
}

[[noreturn]] void throwLastError() {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
}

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
    const HANDLE file = platform::handleOf(fd);
    if (file == INVALID_HANDLE_VALUE) {
        throwLastError();
    }
    // A read-only view of the system's file cache: nothing is copied, and nothing counts against
    // the memory the system commits. The mapping object lives on with the view.
    const HANDLE mapping = ::CreateFileMappingW(file, nullptr, PAGE_READONLY, 0, 0, nullptr);
    if (mapping == nullptr) {
        throwLastError();
    }
    void* view = ::MapViewOfFile(mapping, FILE_MAP_READ, 0, 0, size);
    const DWORD error = ::GetLastError();
    ::CloseHandle(mapping);
    if (view == nullptr) {
        ::SetLastError(error);
        throwLastError();
    }
    buffer.m_data = static_cast<char*>(view);
    buffer.m_size = size;
    buffer.m_capacity = size;
    buffer.m_mapsFile = true;
    return buffer;
}

bool ByteBuffer::populate(std::size_t offset, std::size_t length) noexcept {
    const std::size_t end = std::min(offset + length, m_capacity);
    if (m_data == nullptr || offset >= end) {
        return true;
    }
    // Reads the pages in ahead of the pass; a refusal only costs speed. A mapped file cannot be
    // cut short on Windows, so its pages never vanish.
    WIN32_MEMORY_RANGE_ENTRY range{m_data + offset, end - offset};
    (void)::PrefetchVirtualMemory(::GetCurrentProcess(), 1, &range, 0);
    return true;
}

bool ByteBuffer::pagesVanished() const noexcept {
    return false;
}

void ByteBuffer::reserve(std::size_t capacity) {
    if (capacity <= m_capacity) {
        return;
    }
    if (m_mapsFile) {
        throw std::bad_alloc();  // never asked of a mapping: a mapped file is complete
    }
    const std::size_t bytes = roundToPages(capacity);
    void* block = ::VirtualAlloc(nullptr, bytes, MEM_RESERVE | MEM_COMMIT, PAGE_READWRITE);
    if (block == nullptr) {
        throw std::bad_alloc();
    }
    if (m_data != nullptr) {
        std::memcpy(block, m_data, m_capacity);
        ::VirtualFree(m_data, 0, MEM_RELEASE);
    }
    m_data = static_cast<char*>(block);
    m_capacity = bytes;
}

void ByteBuffer::release() noexcept {
    if (m_data != nullptr) {
        if (m_mapsFile) {
            ::UnmapViewOfFile(m_data);
        } else {
            ::VirtualFree(m_data, 0, MEM_RELEASE);
        }
        m_data = nullptr;
        m_size = 0;
        m_capacity = 0;
        m_mapsFile = false;
    }
}

}  // namespace quintolane
