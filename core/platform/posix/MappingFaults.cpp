#include "core/platform/posix/MappingFaults.h"

#include <sys/mman.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <csignal>
#include <cstdint>

#include "core/InterruptCleanup.h"

#if defined(__SANITIZE_THREAD__)
#define QUINTOLANE_THREAD_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define QUINTOLANE_THREAD_SANITIZER 1
#endif
#endif

#if defined(QUINTOLANE_THREAD_SANITIZER)
// A source cut short while it is read: the handler below maps zero pages over what vanished, in one
// system call, while other threads of the pass go on reading there. The system makes the exchange
// whole (a read finds the old page, the zero page, or faults and is made again), which
// ThreadSanitizer, seeing the mapping as a write of those bytes, cannot know. Built into every
// program that can take the fault, rather than read from a file that a program run as another user
// (as some tests do) may not be allowed to open.
extern "C" const char* __tsan_default_suppressions();
extern "C" const char* __tsan_default_suppressions() {
    return "race:replaceVanishedPages\n";
}
#endif

namespace quintolane::mapping_faults {

namespace {

// Everything the handler reads is a lock-free atomic in fixed storage: it runs inside a signal.
struct Slot {
    std::atomic<bool> inUse{false};
    std::atomic<bool> ready{false};
    std::atomic<std::uintptr_t> start{0};
    std::atomic<std::size_t> length{0};
    std::atomic<int> protection{PROT_READ};
    std::atomic<bool> vanished{false};
};

constexpr int kSlots = 16;
std::array<Slot, kSlots> slots;
std::atomic<std::uintptr_t> pageSize{4096};
struct sigaction previous {};

// Maps zero pages over the vanished part of a watched mapping: from the page that faulted to the
// mapping's end, since a file cut short loses everything past its new end at once.
bool replaceVanishedPages(std::uintptr_t address) noexcept {
    for (Slot& slot : slots) {
        if (!slot.ready.load()) {
            continue;
        }
        const std::uintptr_t start = slot.start.load();
        const std::uintptr_t end = start + slot.length.load();
        if (address < start || address >= end) {
            continue;
        }
        const std::uintptr_t page = address & ~(pageSize.load() - 1);
        void* zeros = ::mmap(reinterpret_cast<void*>(page), end - page, slot.protection.load(),
                             MAP_FIXED | MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
        if (zeros == MAP_FAILED) {
            return false;
        }
        slot.vanished.store(true);
        return true;
    }
    return false;
}

extern "C" void onBusError(int signal, siginfo_t* info, void* context) {
    // A fault has a positive code; kill() and raise() send none, and have no address to mend.
    const bool fault = info != nullptr && info->si_code > 0;
    if (fault && replaceVanishedPages(reinterpret_cast<std::uintptr_t>(info->si_addr))) {
        return;  // the faulting read is made again, and now finds zeros
    }
    interrupt_cleanup::removeAll();
    if (fault && (previous.sa_flags & SA_SIGINFO) != 0 && previous.sa_sigaction != nullptr) {
        previous.sa_sigaction(signal, info, context);
        return;
    }
    if (fault && (previous.sa_flags & SA_SIGINFO) == 0 && previous.sa_handler != SIG_DFL &&
        previous.sa_handler != SIG_IGN && previous.sa_handler != nullptr) {
        previous.sa_handler(signal);
        return;
    }
    // Ends the process as SIGBUS would have: blocked while this handler runs, the signal comes
    // again as soon as it returns. (A handler that was there before, a memory checker's, is
    // given real faults instead.)
    ::signal(signal, SIG_DFL);
    ::raise(signal);
}

}  // namespace

void install() noexcept {
    pageSize.store(static_cast<std::uintptr_t>(::sysconf(_SC_PAGESIZE)));
    struct sigaction current {};
    if (::sigaction(SIGBUS, nullptr, &current) == 0 && (current.sa_flags & SA_SIGINFO) != 0 &&
        current.sa_sigaction == onBusError) {
        return;  // already ours: what was there before stays the handler real faults go on to
    }
    struct sigaction action {};
    action.sa_sigaction = onBusError;
    action.sa_flags = SA_SIGINFO;
    sigemptyset(&action.sa_mask);
    ::sigaction(SIGBUS, &action, &previous);
}

int watch(void* start, std::size_t length, int protection) noexcept {
    for (int i = 0; i < kSlots; ++i) {
        bool expected = false;
        if (slots[i].inUse.compare_exchange_strong(expected, true)) {
            slots[i].start.store(reinterpret_cast<std::uintptr_t>(start));
            slots[i].length.store(length);
            slots[i].protection.store(protection);
            slots[i].vanished.store(false);
            slots[i].ready.store(true);
            return i;
        }
    }
    return -1;
}

bool vanished(int slot) noexcept {
    return slot >= 0 && slot < kSlots && slots[slot].vanished.load();
}

void unwatch(int slot) noexcept {
    if (slot >= 0 && slot < kSlots) {
        slots[slot].ready.store(false);
        slots[slot].inUse.store(false);
    }
}

}  // namespace quintolane::mapping_faults
