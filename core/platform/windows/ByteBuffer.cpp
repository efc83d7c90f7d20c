#include "core/platform/ByteBuffer.h"

#include <windows.h>

#include <algorithm>
#include <system_error>

#include "core/platform/windows/Handles.h"

namespace quintolane {

namespace {

[[noreturn]] void throwLastError() {
    throw std::system_error(static_cast<int>(::GetLastError()), std::system_category());
}

}  // namespace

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
    return buffer;
}

bool ByteBuffer::populate(std::size_t offset, std::size_t length) noexcept {
    const std::size_t end = std::min(offset + length, m_size);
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

void ByteBuffer::release() noexcept {
    if (m_data != nullptr) {
        ::UnmapViewOfFile(m_data);
        m_data = nullptr;
        m_size = 0;
    }
}

}  // namespace quintolane
