#pragma once

#include <chrono>
#include <cstdint>

namespace quintolane {

// A millisecond counter that wraps around at 32 bits; differences of two readings are right
// across the wrap as long as they are taken in unsigned 32-bit arithmetic.
[[nodiscard]] inline std::uint32_t millisecondTicks() noexcept {
    const auto now = std::chrono::steady_clock::now().time_since_epoch();
    return static_cast<std::uint32_t>(std::chrono::duration_cast<std::chrono::milliseconds>(now).count());
}

[[nodiscard]] constexpr std::uint32_t elapsedTicks(std::uint32_t start, std::uint32_t end) noexcept {
    return end - start;
}

}  // namespace quintolane
