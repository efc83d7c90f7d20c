/*
 * Makes a signal that ends the process remove the temporary files first. One handler serves the
 * listed signals that are not ignored, and the handling of SIGBUS is set up after them.
 */
#include "core/platform/InterruptHook.h"

#include <unistd.h>

#include <array>
#include <csignal>

#include "core/InterruptCleanup.h"
#include "core/platform/posix/MappingFaults.h"

namespace quintolane::platform {

namespace {

extern "C" void removeAndEnd(int signal) {
    // After the removal the signal is raised again under its default action, rather than exiting,
    // so that the parent process sees a death by that signal.
    interrupt_cleanup::removeAll();
    ::signal(signal, SIG_DFL);
    ::raise(signal);  // blocked while the handler runs: it ends the process as soon as it returns
}

constexpr std::array kEndingSignals = {SIGINT,  SIGTERM, SIGHUP,  SIGQUIT, SIGPIPE,
                                       SIGXFSZ, SIGUSR1, SIGUSR2, SIGALRM, SIGABRT};

}  // namespace

void installInterruptHook() noexcept {
    for (const int signal : kEndingSignals) {
        struct sigaction current {};
        // nohup, for one, starts a program with SIGHUP ignored, and a handler set here would undo
        // that.
        if (::sigaction(signal, nullptr, &current) != 0 || current.sa_handler == SIG_IGN) {
            continue;
        }
        struct sigaction action {};
        action.sa_handler = removeAndEnd;
        sigemptyset(&action.sa_mask);
        ::sigaction(signal, &action, nullptr);
    }
    mapping_faults::install();
}

void removeFileNow(const std::filesystem::path::value_type* path) noexcept {
    ::unlink(path);
}

}  // namespace quintolane::platform
