/*
 * Answers questions about the terminal and the standard descriptors with direct POSIX calls,
 * keeping no state between them.
 */
#include "cli/platform/Console.h"

#include <fcntl.h>
#include <langinfo.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace quintolane::cli {

std::vector<std::string> commandLineArguments(int argc, char** argv) {
    return std::vector<std::string>(argv + 1, argv + argc);
}

void prepareStandardStreams() noexcept {
    // Lowest first: with 0 and 2 both closed, 0 is filled before 2 is tried, so the open meant for
    // 2 cannot land on 0.
    for (int fd = STDIN_FILENO; fd <= STDERR_FILENO; ++fd) {
        if (::fcntl(fd, F_GETFD) == -1 && errno == EBADF) {
            // open() takes the lowest free number, which is this one.
            (void)::open("/dev/null", O_RDONLY);
        }
    }
}

bool isTerminal(int fd) noexcept {
    return ::isatty(fd) == 1;
}

int terminalColumns() noexcept {
    winsize size{};
    // The call can succeed and still report 0 columns, which also falls back to 80.
    if (::ioctl(STDERR_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_col > 0) {
        return size.ws_col;
    }
    return 80;
}

bool terminalIsUtf8() {
    const char* codeset = nl_langinfo(CODESET);
    return codeset != nullptr && (std::strcmp(codeset, "UTF-8") == 0 || std::strcmp(codeset, "utf8") == 0);
}

}  // namespace quintolane::cli
