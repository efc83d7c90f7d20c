#include "core/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <random>

#include "core/FileDescriptor.h"

namespace quintolane::temporary_files {

namespace {

constexpr std::string_view kPrefix = ".quintolane-";
constexpr std::string_view kSuffix = ".tmp";

bool isNumber(std::string_view text) noexcept {
    if (text.empty() || text.size() > 20) {
        return false;
    }
    for (const char c : text) {
        if (c < '0' || c > '9') {
            return false;
        }
    }
    return true;
}

bool processIsGone(pid_t pid) noexcept {
    return pid > 0 && ::kill(pid, 0) != 0 && errno == ESRCH;
}

// Removes `name` from the folder when it is a regular file of ours that nobody holds locked. The
// lock test is the one that settles it: a process in another PID namespace, or on another machine
// sharing the folder, may have the same number as a process gone here, but holds its lock.
void removeIfAbandoned(int folderFd, const char* name) noexcept {
    const FileDescriptor fd(::openat(folderFd, name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC | O_NOCTTY));
    if (!fd.isOpen()) {
        return;
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0 || !S_ISREG(status.st_mode) || status.st_uid != ::geteuid()) {
        return;
    }
    if (::flock(fd.get(), LOCK_EX | LOCK_NB) != 0) {
        return;  // its writer is alive
    }
    struct stat named {};
    if (::fstatat(folderFd, name, &named, AT_SYMLINK_NOFOLLOW) == 0 && named.st_dev == status.st_dev &&
        named.st_ino == status.st_ino) {
        (void)::unlinkat(folderFd, name, 0);
    }
}

}  // namespace

std::string freshName() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return std::string(kPrefix) + std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" +
           std::to_string(counter.fetch_add(1)) + std::string(kSuffix);
}

CreatedFile create(const std::filesystem::path& folder, mode_t mode, bool readable) {
    CreatedFile created;
    const int access = readable ? O_RDWR : O_WRONLY;
    for (int attempt = 0; attempt < 100; ++attempt) {
        created.path = folder / freshName();
        created.fd = ::open(created.path.c_str(), access | O_CREAT | O_EXCL | O_CLOEXEC, mode & 0777);
        if (created.fd >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (created.fd < 0) {
        created.path.clear();
        return created;
    }
    // Held until the file is renamed or removed: it tells later runs that this file is not abandoned.
    (void)::flock(created.fd, LOCK_EX | LOCK_NB);
    return created;
}

std::filesystem::path userTemporaryFolder() {
    std::error_code error;
    std::filesystem::path folder = std::filesystem::temp_directory_path(error);
    return error ? std::filesystem::path(".") : folder;
}

std::optional<pid_t> writerOf(std::string_view name) noexcept {
    if (name.size() <= kPrefix.size() + kSuffix.size() || name.substr(0, kPrefix.size()) != kPrefix ||
        name.substr(name.size() - kSuffix.size()) != kSuffix) {
        return std::nullopt;
    }
    std::string_view fields = name.substr(kPrefix.size(), name.size() - kPrefix.size() - kSuffix.size());
    std::string_view numbers[3];
    for (int i = 0; i < 3; ++i) {
        const std::size_t dash = fields.find('-');
        if ((dash == std::string_view::npos) != (i == 2)) {
            return std::nullopt;
        }
        numbers[i] = fields.substr(0, dash);
        if (!isNumber(numbers[i])) {
            return std::nullopt;
        }
        fields = dash == std::string_view::npos ? std::string_view() : fields.substr(dash + 1);
    }
    long long pid = 0;
    for (const char c : numbers[0]) {
        pid = pid * 10 + (c - '0');
        if (pid > 0x7fffffff) {
            return std::nullopt;
        }
    }
    return static_cast<pid_t>(pid);
}

void removeAbandoned(const std::filesystem::path& folder) noexcept {
    const FileDescriptor folderFd(::open(folder.empty() ? "." : folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!folderFd.isOpen()) {
        return;
    }
    const int listFd = ::dup(folderFd.get());
    DIR* listing = listFd >= 0 ? ::fdopendir(listFd) : nullptr;
    if (listing == nullptr) {
        if (listFd >= 0) {
            ::close(listFd);
        }
        return;
    }
    while (const dirent* entry = ::readdir(listing)) {
        const std::optional<pid_t> writer = writerOf(entry->d_name);
        if (writer && processIsGone(*writer)) {
            removeIfAbandoned(folderFd.get(), entry->d_name);
        }
    }
    ::closedir(listing);
}

}  // namespace quintolane::temporary_files
