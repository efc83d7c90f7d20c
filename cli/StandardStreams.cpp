#include "cli/StandardStreams.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "core/SystemErrorText.h"

namespace quintolane::cli {

void keepStandardDescriptorsTaken() noexcept {
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free number, which is this one.
            (void)::open("/dev/null", O_RDONLY);
        }
    }
}

bool standardOutputWritten(std::string& reason) noexcept {
    errno = 0;
    const bool flushed = std::fflush(stdout) == 0;
    const int error = errno;
    if (flushed && std::ferror(stdout) == 0) {
        return true;
    }
    reason = error != 0 ? systemErrorText(error) : "";
    return false;
}

bool standardErrorWritten() noexcept {
    return std::fflush(stderr) == 0 && std::ferror(stderr) == 0;
}

}  // namespace quintolane::cli
