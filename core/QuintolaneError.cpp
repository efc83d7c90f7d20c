#include "core/QuintolaneError.h"

#include <cstring>

namespace quintolane {

std::string quoted(const std::filesystem::path& path) {
    return "« " + path.string() + " »";
}

QuintolaneError fileError(std::string_view what, const std::filesystem::path& path, int error) {
    std::string message(what);
    message += ' ';
    message += quoted(path);
    message += " : ";
    message += std::strerror(error);
    return QuintolaneError(message);
}

}  // namespace quintolane
