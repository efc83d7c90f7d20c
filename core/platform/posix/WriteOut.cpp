/*
 * Starts writing a range's changed pages to disk without waiting for them to arrive, so it
 * promises no durability.
 */
#include "core/platform/WriteOut.h"

#include <fcntl.h>

namespace quintolane::platform {

bool canStartWriteOut() noexcept {
    return true;
}

// A `length` of 0 reaches to the end of the file.
void startWriteOut(int fd, std::uint64_t offset, std::uint64_t length) noexcept {
    (void)::sync_file_range(fd, static_cast<off_t>(offset), static_cast<off_t>(length), SYNC_FILE_RANGE_WRITE);
}

}  // namespace quintolane::platform
