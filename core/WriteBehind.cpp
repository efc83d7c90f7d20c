#include "core/WriteBehind.h"

#include <chrono>

#include "core/platform/WriteOut.h"

namespace quintolane {

WriteBehind::WriteBehind(int fd) : m_fd(fd), m_thread([this] { run(); }) {}

WriteBehind::~WriteBehind() {
    finish();
}

void WriteBehind::written(std::uint64_t end) {
    if (end - m_told < kStepBytes) {
        return;
    }
    m_told = end;
    {
        const std::lock_guard lock(m_mutex);
        m_written = end;
    }
    m_wake.notify_one();
}

void WriteBehind::finish() noexcept {
    {
        const std::lock_guard lock(m_mutex);
        m_stop = true;
    }
    m_wake.notify_one();
    if (m_thread.joinable()) {
        m_thread.join();
    }
}

void WriteBehind::run() {
    std::uint64_t started = 0;
    std::unique_lock lock(m_mutex);
    for (;;) {
        // Bounded, as the pass's own sleeps are: a lost wake-up must not hold the save for ever.
        if (!m_wake.wait_for(lock, std::chrono::milliseconds(100), [&] { return m_stop || m_written > started; })) {
            continue;
        }
        if (m_stop) {
            return;
        }
        const std::uint64_t end = m_written;
        lock.unlock();
        // Starts writing the pages out and returns without waiting for the disk. A failure here
        // changes nothing: the sync that follows the writing does it all, and reports the error.
        platform::startWriteOut(m_fd, started, end - started);
        started = end;
        lock.lock();
    }
}

}  // namespace quintolane
