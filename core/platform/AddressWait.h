#pragma once

#include <atomic>
#include <cstdint>

// A thread sleeps until a value changes, and another wakes it once it has changed the value.
// std::atomic's own wait() and notify_one() lose wake-ups on MinGW (a waiter can miss the
// notification that follows its last look at the value and sleep for ever), so Windows uses
// WaitOnAddress() and WakeByAddressSingle(); POSIX keeps std::atomic's (a futex on Linux).
namespace quintolane::platform {

// Returns once `value` no longer holds `old`; may return early, so callers look again.
void waitWhileEquals(const std::atomic<std::uint32_t>& value, std::uint32_t old) noexcept;

// Wakes one thread waiting on `value`, after `value` was changed.
void wakeOneWaiter(std::atomic<std::uint32_t>& value) noexcept;

}  // namespace quintolane::platform
