/*
 * Reports that early write-out cannot be started here; starting one does nothing.
 */
#include "core/platform/WriteOut.h"

namespace quintolane::platform {

bool canStartWriteOut() noexcept {
    return false;
}

void startWriteOut(int, std::uint64_t, std::uint64_t) noexcept {}

}  // namespace quintolane::platform
