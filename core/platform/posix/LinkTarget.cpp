#include "core/platform/LinkTarget.h"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <string_view>

#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

// As many links in a row as the system itself follows before it gives up with ELOOP.
constexpr int kMostLinks = 40;

bool allDigits(std::string_view text) noexcept {
    if (text.empty() || text.size() > 9) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

// True when `folder` is this process's descriptor folder, /proc/<pid>/fd or one of its threads'
// /proc/<pid>/task/<tid>/fd, whatever way it is reached (/dev/fd, /proc/self/fd…).
bool isOwnDescriptorFolder(const std::filesystem::path& folder) {
    char resolved[PATH_MAX];
    if (::realpath(folder.empty() ? "." : folder.c_str(), resolved) == nullptr) {
        return false;
    }
    const std::string prefix = "/proc/" + std::to_string(::getpid()) + "/";
    const std::string_view path(resolved);
    if (path.substr(0, prefix.size()) != prefix) {
        return false;
    }
    const std::string_view rest = path.substr(prefix.size());
    if (rest == "fd") {
        return true;
    }
    // task/<tid>/fd
    if (rest.substr(0, 5) != "task/" || rest.size() < 8 || rest.substr(rest.size() - 3) != "/fd") {
        return false;
    }
    return allDigits(rest.substr(5, rest.size() - 8));
}

}  // namespace

LinkTarget LinkTarget::of(const std::filesystem::path& path) {
    LinkTarget target{path, -1};
    for (int hop = 0; hop <= kMostLinks; ++hop) {
        const std::string name = target.path.filename().string();
        if (allDigits(name) && isOwnDescriptorFolder(target.path.parent_path())) {
            target.descriptor = std::atoi(name.c_str());
            return target;
        }
        struct stat status {};
        if (::lstat(target.path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) {
            return target;  // not a link, or nothing there yet: whoever opens it says why
        }
        std::string link(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : PATH_MAX) + 1, '\0');
        const ssize_t length = ::readlink(target.path.c_str(), link.data(), link.size());
        if (length < 0 || static_cast<std::size_t>(length) >= link.size()) {
            return target;  // changed under our feet: opening it follows what is there now
        }
        link.resize(static_cast<std::size_t>(length));
        const std::filesystem::path next(link);
        target.path = next.is_absolute() ? next : target.path.parent_path() / next;
    }
    throw fileError("Impossible d'ouvrir le fichier", path, ELOOP);
}

std::filesystem::path standardInputPath() {
    return "/dev/stdin";
}

}  // namespace quintolane
