#pragma once

#include <cstddef>

// A file mapped into memory can be cut short by another program while it is being read: the pages
// past its new end vanish from the mapping, and reading them raises SIGBUS, which would end the
// process without a word. Watched mappings get zero pages in place of the vanished ones instead and
// are marked, so that the run can go on to its end and refuse its result with a clear message.
// SIGBUS at any other address ends the process as before, once the temporary files of unfinished
// results are removed.
namespace quintolane::mapping_faults {

// Installs the SIGBUS handler, unless it is in place already. Mapping a file does not install it:
// the program does, once at start (removeTemporaryFilesOnInterrupt), so that which handler a signal
// finds never depends on what the process happened to read first. Without it, a watched mapping cut
// short ends the process as SIGBUS does.
void install() noexcept;

// Watches `length` bytes mapped at `start` with the protection `protection` (PROT_READ…). Returns
// the slot that names the mapping from now on, or -1 when too many mappings are watched already.
[[nodiscard]] int watch(void* start, std::size_t length, int protection) noexcept;

// True once pages of the watched mapping have vanished and were replaced by zeros.
[[nodiscard]] bool vanished(int slot) noexcept;

// Forgets the mapping, before it is unmapped.
void unwatch(int slot) noexcept;

}  // namespace quintolane::mapping_faults
