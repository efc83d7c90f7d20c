#include "core/QuintolaneError.h"

#include "core/SystemErrorText.h"

namespace quintolane {

std::string quoted(const std::filesystem::path& path) {
    return "« " + path.string() + " »";
}

QuintolaneError fileError(std::string_view what, const std::filesystem::path& path, int error) {
    std::string message(what);
    message += ' ';
    message += quoted(path);
    message += " : ";
    message += systemErrorText(error);
    return QuintolaneError(message);
}

}  // namespace quintolane
