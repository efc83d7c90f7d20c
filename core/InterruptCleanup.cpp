#include "core/InterruptCleanup.h"

#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstring>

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
    for (Slot& slot : slots) {
        if (slot.ready.load()) {
            ::unlink(slot.path.data());
        }
    }
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

}  // namespace

void removeTemporaryFilesOnInterrupt() {
    for (const int signal : {SIGINT, SIGTERM, SIGHUP, SIGBUS}) {
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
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

}  // namespace interrupt_cleanup

}  // namespace quintolane
