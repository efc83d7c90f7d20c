#include "core/platform/AddressWait.h"

#include <windows.h>

namespace quintolane::platform {

namespace {
constexpr DWORD kLongestSleepMilliseconds = 100;
}  // namespace

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

void waitWhileEquals(const std::atomic<std::uint32_t>& value, std::uint32_t old) noexcept {
    // WaitOnAddress() looks at the value and sleeps as one step: a wake-up that follows the look
    // is never lost. Each sleep is bounded all the same, so that a wake-up lost below this program
    // (a run once hung for minutes under Wine, its cause not found) costs a moment, not the run.
    auto* address = const_cast<std::atomic<std::uint32_t>*>(&value);
    while (value.load() == old) {
        ::WaitOnAddress(address, &old, sizeof old, kLongestSleepMilliseconds);
    }
}

void wakeOneWaiter(std::atomic<std::uint32_t>& value) noexcept {
    ::WakeByAddressSingle(&value);
}

}  // namespace quintolane::platform
