#pragma once

namespace quintolane {

// Removes the hidden temporary files of results still being written when the process is ended by
// SIGINT, SIGTERM or SIGHUP (Ctrl-C, a closed terminal, a logout), or by SIGBUS that is not a
// mapped source cut short (see MappingFaults.h), then ends it as the signal would have. Programs
// call it once at start; without it such a file stays behind.
void removeTemporaryFilesOnInterrupt();

namespace interrupt_cleanup {

// Called by AtomicOutputFile: remember a temporary file's path, and forget it once the file has
// been renamed into place or removed. Paths longer than the room kept for them are not covered.
[[nodiscard]] int remember(const char* path) noexcept;
void forget(int slot) noexcept;

// Removes every remembered file; safe inside a signal handler.
void removeAll() noexcept;

}  // namespace interrupt_cleanup

}  // namespace quintolane
