#pragma once

#include <filesystem>

namespace quintolane {

// Removes the hidden temporary files of results still being written when the process is ended
// early. On POSIX: by a signal that it can catch and whose default is to end it: SIGINT, SIGTERM,
// SIGHUP (Ctrl-C, a closed terminal, a logout), SIGQUIT, SIGPIPE (a reader that went away),
// SIGXFSZ (the file size limit), SIGUSR1, SIGUSR2, SIGALRM, SIGABRT (abort(), a library's fatal
// error), and SIGBUS (see MappingFaults.h); then the signal ends the process as it would have. A
// signal that the process was started with ignored (nohup's SIGHUP) stays ignored. On Windows: by
// Ctrl-C, Ctrl-Break, a closed console, a logout or a shut-down. They are removed as well when
// something calls exit() meanwhile, as a toolkit does when its display goes away. Programs call it
// once at start, from main: nothing else installs these handlers. Without it such a file stays
// behind until a later run in the same folder removes it (SIGKILL, or a process killed from the
// task manager, cannot be caught at all), and on POSIX a source cut short while it is read ends
// the process.
void removeTemporaryFilesOnInterrupt();

namespace interrupt_cleanup {

// Called by AtomicOutputFile: remember a temporary file's path, and forget it once the file has
// been renamed into place or removed. Paths longer than the room kept for them are not covered.
[[nodiscard]] int remember(const std::filesystem::path::value_type* path) noexcept;
void forget(int slot) noexcept;

// Removes every remembered file; safe inside a signal handler.
void removeAll() noexcept;

}  // namespace interrupt_cleanup

}  // namespace quintolane
