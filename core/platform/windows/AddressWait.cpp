#include "core/platform/AddressWait.h"

#include <windows.h>

namespace quintolane::platform {

static_assert(sizeof(std::atomic<std::uint32_t>) == sizeof(std::uint32_t) &&
              std::atomic<std::uint32_t>::is_always_lock_free);

void waitWhileEquals(const std::atomic<std::uint32_t>& value, std::uint32_t old) noexcept {
    // WaitOnAddress() looks at the value and sleeps as one step: a wake-up that follows the look
    // is never lost.
    auto* address = const_cast<std::atomic<std::uint32_t>*>(&value);
    while (value.load() == old) {
        ::WaitOnAddress(address, &old, sizeof old, INFINITE);
    }
}

void wakeOneWaiter(std::atomic<std::uint32_t>& value) noexcept {
    ::WakeByAddressSingle(&value);
}

}  // namespace quintolane::platform
