#pragma once

#include <filesystem>
#include <stdexcept>
#include <string>
#include <string_view>

#include "core/platform/SystemError.h"

namespace quintolane {

// An error a user can act on: its message is French and names the file and the reason.
class QuintolaneError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// « path » as it appears in messages.
[[nodiscard]] std::string quoted(const std::filesystem::path& path);

// The message for a failed system call on a file, with the system's reason, in French for an errno
// value (see systemErrorText).
[[nodiscard]] QuintolaneError fileError(std::string_view what, const std::filesystem::path& path,
                                        const platform::SystemError& error);

// The same for a reason given as an errno value.
[[nodiscard]] QuintolaneError fileError(std::string_view what, const std::filesystem::path& path, int error);

}  // namespace quintolane
