/*
 * Flushes a standard stream and also checks its error flag, which remembers writes that failed
 * before the flush.
 */
#include "cli/StandardStreams.h"

#include <cerrno>
#include <cstdio>

#include "core/platform/SystemError.h"

namespace quintolane::cli {

bool standardOutputWritten(std::string& reason) noexcept {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::ferror(stdout) == 0) {
        return true;
    }
    // errno was cleared before the flush, so 0 means the failure came earlier and its cause is
    // unknown.
    reason = error != 0 ? platform::systemErrorText(platform::errnoError(error)) : "";
    return false;
}

bool standardErrorWritten() noexcept {
    return std::fflush(stderr) == 0 && std::ferror(stderr) == 0;
}

}  // namespace quintolane::cli
