/*
 * Builds error messages of one shape, what « path » : reason, where the reason is the text of the
 * system error.
 */
#include "core/QuintolaneError.h"

#include "core/platform/PathText.h"

namespace quintolane {

std::string quoted(const std::filesystem::path& path) {
    return "« " + platform::pathText(path) + " »";
}

QuintolaneError fileError(std::string_view what, const std::filesystem::path& path,
                          const platform::SystemError& error) {
    std::string message(what);
    message += ' ';
    message += quoted(path);
    message += " : ";
    message += platform::systemErrorText(error);
    return QuintolaneError(message);
}

// The errno value is first wrapped as a SystemError, so both overloads share one wording.
QuintolaneError fileError(std::string_view what, const std::filesystem::path& path, int error) {
    return fileError(what, path, platform::errnoError(error));
}

}  // namespace quintolane
