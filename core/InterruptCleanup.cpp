#include "core/InterruptCleanup.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdlib>
#include <filesystem>
#include <string_view>

#include "core/platform/InterruptHook.h"

namespace quintolane {

namespace {

using PathUnit = std::filesystem::path::value_type;

// Fixed room, filled before a slot is marked in use, so that the signal handler only reads
// memory that is complete and never allocates.
constexpr int kSlots = 16;
constexpr std::size_t kPathRoom = 4096;

struct Slot {
    std::atomic<bool> inUse{false};
    std::atomic<bool> ready{false};
    std::array<PathUnit, kPathRoom> path{};
};

std::array<Slot, kSlots> slots;

extern "C" void removeAtExit() {
    interrupt_cleanup::removeAll();
}

}  // namespace

void removeTemporaryFilesOnInterrupt() {
    // A library that gives up calls exit() with runs still writing: the window's toolkit does so
    // when the connection to the display breaks.
    static const bool atExit = std::atexit(removeAtExit) == 0;
    (void)atExit;
    platform::installInterruptHook();
}

namespace interrupt_cleanup {

int remember(const PathUnit* path) noexcept {
    const std::size_t length = std::basic_string_view<PathUnit>(path).size();
    if (length >= kPathRoom) {
        return -1;
    }
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (slots[i].inUse.compare_exchange_strong(expected, true)) {
            std::copy(path, path + length + 1, slots[i].path.data());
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
            platform::removeFileNow(slot.path.data());
        }
    }
}

}  // namespace interrupt_cleanup

}  // namespace quintolane
