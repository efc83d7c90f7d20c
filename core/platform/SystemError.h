#pragma once

#include <cstdint>
#include <string>
#include <system_error>

// The reason a system call failed: an errno value, or on Windows a system error code as
// GetLastError() gives it, with its text for users.
namespace quintolane::platform {

struct SystemError {
    enum class Domain : std::uint8_t { Errno, Windows };

    Domain domain = Domain::Errno;
    int code = 0;
};

// The reason of the platform call that just failed: errno on POSIX; GetLastError() on Windows,
// whose calls of this seam leave their reason there.
[[nodiscard]] SystemError lastSystemError() noexcept;

[[nodiscard]] constexpr SystemError errnoError(int code) noexcept {
    return {SystemError::Domain::Errno, code};
}

// The reason an error code of the standard library carries (std::filesystem's): errno values, and
// on Windows the system's codes too.
[[nodiscard]] SystemError systemErrorOf(const std::error_code& error) noexcept;

// The reason in words: the system's own text for a Windows code, in the user's language, and
// otherwise the French text of the errno value (see SystemErrorText.h).
[[nodiscard]] std::string systemErrorText(const SystemError& error);

// The C library's own French wording for the errno value `error`, taken from a French locale when
// one is installed and it translates that error; empty otherwise, and always on Windows.
[[nodiscard]] std::string libraryFrenchErrorText(int error);

// True when the reason is that nothing is there (no such file, no such folder on the way).
[[nodiscard]] bool isNothingThere(const SystemError& error) noexcept;

}  // namespace quintolane::platform
