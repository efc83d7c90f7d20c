#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <mutex>

// Hands out the parts of the threaded pass, in order, to the threads that process them, never more
// than a window's worth ahead of the last part written, so that the memory of the parts in flight
// stays bounded. A thread that finds the window full sleeps until there is room again. The writing
// thread wakes one sleeper for each place that frees, and every one once all parts are taken:
// sleepers go back to work as soon as there is a part for them, rather than when a batch of places
// is free, and no more wake than there are parts for (a thread woken for nothing costs as much as a
// part when the machine is busy).
namespace quintolane::detail {

class PartWindow {
public:
    enum class Claim { Part, Full, AllTaken };

    // A sleep lasts `longestSleep` at most (see waitForRoom).
    PartWindow(std::size_t parts, std::size_t window,
               std::chrono::milliseconds longestSleep = std::chrono::milliseconds(100)) noexcept
        : m_parts(parts), m_window(window), m_longestSleep(longestSleep) {}

    // The next part into `part`; Full when the window is full, AllTaken once every part is taken or
    // the pass is cancelled.
    [[nodiscard]] Claim claim(std::size_t& part) noexcept {
        std::size_t next = m_next.load();
        for (;;) {
            if (next >= m_parts || m_cancelled.load()) {
                return Claim::AllTaken;
            }
            if (next >= m_written.load() + m_window) {
                return Claim::Full;
            }
            if (m_next.compare_exchange_weak(next, next + 1)) {
                part = next;
                return Claim::Part;
            }
        }
    }

    // Sleeps until the window has room, every part is taken, or the pass is cancelled. The caller
    // claims again in any case: a sleep is bounded, so that a wake-up lost below this program costs
    // a moment rather than the run.
    void waitForRoom() {
        std::unique_lock lock(m_mutex);
        m_sleepers.fetch_add(1);
        m_room.wait_for(lock, m_longestSleep, [this] {
            const std::size_t next = m_next.load();
            return m_cancelled.load() || next >= m_parts || next < m_written.load() + m_window;
        });
        m_sleepers.fetch_sub(1);
    }

    // The parts before `count` are written. Called by the writing thread alone.
    void setWritten(std::size_t count) {
        const std::size_t freed = count - m_written.load();
        m_written.store(count);
        const unsigned sleepers = m_sleepers.load();
        if (sleepers == 0) {
            return;
        }
        { const std::lock_guard lock(m_mutex); }  // a sleeper is either awake or in wait()
        if (freed >= sleepers || m_next.load() >= m_parts) {
            m_room.notify_all();
            return;
        }
        for (std::size_t k = 0; k < freed; ++k) {
            m_room.notify_one();
        }
    }

    // How many threads sleep for room now.
    [[nodiscard]] unsigned sleepers() const noexcept { return m_sleepers.load(); }

    // Ends the pass: the sleepers wake, and nothing more is handed out.
    void cancel() {
        m_cancelled.store(true);
        { const std::lock_guard lock(m_mutex); }
        m_room.notify_all();
    }

private:
    const std::size_t m_parts;
    const std::size_t m_window;
    const std::chrono::milliseconds m_longestSleep;
    // Sequentially consistent, all of them: a sleeper counts itself before it reads m_written, and
    // the writer stores m_written before it reads the count, so one of them sees the other.
    std::atomic<std::size_t> m_next{0};
    std::atomic<std::size_t> m_written{0};
    std::atomic<unsigned> m_sleepers{0};
    std::atomic<bool> m_cancelled{false};
    std::mutex m_mutex;
    std::condition_variable m_room;
};

}  // namespace quintolane::detail
