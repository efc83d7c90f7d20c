#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <thread>

namespace quintolane {

// Has the system write a file's data to the disk while the rest of the file is still being
// written, from a thread of its own, so that the sync that ends the save finds little left to wait
// for: the disk works during the run instead of after it. Only starts the writing; the caller still
// syncs the file, which is what makes it durable and reports any error of the disk.
class WriteBehind {
public:
    // Data is handed to the system this much at a time.
    static constexpr std::uint64_t kStepBytes = std::uint64_t{8} << 20;

    explicit WriteBehind(int fd);
    ~WriteBehind();
    WriteBehind(const WriteBehind&) = delete;
    WriteBehind& operator=(const WriteBehind&) = delete;

    // Bytes [0, end) of the file have been written.
    void written(std::uint64_t end);

    // Stops the thread; nothing more is started after this.
    void finish() noexcept;

private:
    void run();

    int m_fd;
    std::mutex m_mutex;
    std::condition_variable m_wake;
    std::uint64_t m_written = 0;  // under m_mutex
    bool m_stop = false;          // under m_mutex
    std::uint64_t m_told = 0;     // the writer's own: what it last told the thread
    std::thread m_thread;
};

}  // namespace quintolane
