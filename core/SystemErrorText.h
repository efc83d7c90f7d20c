#pragma once

#include <exception>
#include <string>
#include <string_view>

// The reasons the system gives for a failure, in French whatever the process's locale, so that a
// French message never ends in an English reason ("… : No such file or directory").
namespace quintolane {

// What is said when memory runs out (std::bad_alloc, ENOMEM).
inline constexpr std::string_view kOutOfMemoryText = "mémoire insuffisante";

// The French reason for the system error `error` (an errno value): the C library's own wording
// taken from a French locale when one is installed, otherwise this program's (see
// ownFrenchErrorText), or "erreur système n° N" for an error it has no words for.
[[nodiscard]] std::string systemErrorText(int error);

// This program's own French wording for the errors a file tool meets (a missing file, a refused
// permission, a full disk…); empty for the others.
[[nodiscard]] std::string_view ownFrenchErrorText(int error) noexcept;

// The French message of an exception that ends a run: the message of an error of this program as
// it is, "mémoire insuffisante" for std::bad_alloc, the French reason of a system error (with the
// path of a file-system error), and for anything else what it says of itself.
[[nodiscard]] std::string errorText(const std::exception& error);

}  // namespace quintolane
