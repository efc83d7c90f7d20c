#pragma once

#include <string>

namespace quintolane::cli {

// Flushes standard output and tells whether everything written to it got there; on failure
// `reason` says why, when the system said.
[[nodiscard]] bool standardOutputWritten(std::string& reason) noexcept;

// Whether everything written to standard error got there.
[[nodiscard]] bool standardErrorWritten() noexcept;

}  // namespace quintolane::cli
