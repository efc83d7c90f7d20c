#pragma once

#include <filesystem>

// What ends the process early, and the one thing done then: the temporary files of unfinished
// results are removed (see InterruptCleanup.h).
namespace quintolane::platform {

// POSIX: handlers for the catchable signals whose default is to end the process (SIGABRT too), which remove the
// files and then end it as the signal would have; a signal that the process was started with
// ignored stays ignored; and the handler of SIGBUS for mapped files (see MappingFaults.h).
// Windows: a console control handler (Ctrl-C, Ctrl-Break, a closed console window, a logout or a
// shut-down) that removes the files and lets the default handler end the process.
void installInterruptHook() noexcept;

// Removes the file at once; safe inside a signal handler.
void removeFileNow(const std::filesystem::path::value_type* path) noexcept;

}  // namespace quintolane::platform
