/*
 * Sleeps on a 32-bit atomic until its value differs; wakers must change it before notifying.
 */
#include "core/platform/AddressWait.h"

namespace quintolane::platform {

void waitWhileEquals(const std::atomic<std::uint32_t>& value, std::uint32_t old) noexcept {
    value.wait(old);
}

void wakeOneWaiter(std::atomic<std::uint32_t>& value) noexcept {
    value.notify_one();
}

}  // namespace quintolane::platform
