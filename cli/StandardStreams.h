#pragma once

#include <string>

namespace quintolane::cli {

// Gives standard input, output and error a descriptor each when the tool was started with one of
// them closed (`>&-`): otherwise the first file the tool opens would take that number, and
// messages meant for the terminal would go into a result. The stand-in is /dev/null opened for
// reading only, so that writing there still fails and is told.
void keepStandardDescriptorsTaken() noexcept;

// Flushes standard output and tells whether everything written to it got there; on failure
// `reason` says why, when the system said.
[[nodiscard]] bool standardOutputWritten(std::string& reason) noexcept;

// Whether everything written to standard error got there.
[[nodiscard]] bool standardErrorWritten() noexcept;

}  // namespace quintolane::cli
