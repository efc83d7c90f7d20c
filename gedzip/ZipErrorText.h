#pragma once

#include <zip.h>

#include <string>

namespace quintolane::gedzip {

// What went wrong, in French, for an error reported by libzip: its own code and, for the errors
// that come from the system, the system's reason.
[[nodiscard]] std::string zipErrorText(const zip_error_t* error);

}  // namespace quintolane::gedzip
