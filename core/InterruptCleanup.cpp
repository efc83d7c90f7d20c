#include "core/InterruptCleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdlib>
#include <cstring>

#include "core/MappingFaults.h"

namespace quintolane {

namespace {

// Fixed room, filled before a slot is marked in use, so that the signal handler only reads
// memory that is complete and never allocates.
constexpr int kSlots = 16;
constexpr std::size_t kPathRoom = 4096;

struct Slot {
    std::atomic<bool> inUse{false};
    std::atomic<bool> ready{false};
    std::array<char, kPathRoom> path{};
};

std::array<Slot, kSlots> slots;

extern "C" void removeAndEnd(int signal) {
    interrupt_cleanup::removeAll();
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // blocked while the handler runs: it ends the process as soon as it returns
}

constexpr std::array kEndingSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                       SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGABRT};

extern "C" void removeAtExit() {
    interrupt_cleanup::removeAll();
}

}  // namespace

void removeTemporaryFilesOnInterrupt() {
    // A library that gives up calls exit() with runs still writing: the window's toolkit does so
    // when the connection to the display breaks.
    static const bool atExit = std::atexit(removeAtExit) == 0;
    (void)atExit;
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    mapping_faults::install();
}

namespace interrupt_cleanup {

int remember(const char* path) noexcept {
    const std::size_t length = std::strlen(path);
    if (length >= kPathRoom) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (slots[i].inUse.compare_exchange_strong(expected, true)) {
            std::memcpy(slots[i].path.data(), path, length + 1);
            slots[i].ready.store(true);
            return i;
        }
    }
    return -1;
}

void forget(int slot) noexcept {
    if (slot >= 0 && slot < kSlots) {
        slots[slot].ready.store(false);
        slots[slot].inUse.store(false);
    }
}

void removeAll() noexcept {
    for (Slot& slot : slots) {
        if (slot.ready.load()) {
            ::unlink(slot.path.data());
        }
    }
}

}  // namespace interrupt_cleanup

}  // namespace quintolane
