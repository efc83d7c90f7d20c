#include "core/TemporaryFiles.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include "core/FileDescriptor.h"
#include "core/platform/Processes.h"

namespace quintolane::temporary_files {

namespace {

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
        const std::optional<platform::ProcessId> writer = writerOf(entry->d_name);
        if (writer && platform::processIsGone(*writer)) {
            removeIfAbandoned(folderFd.get(), entry->d_name);
        }
    }
    ::closedir(listing);
}

}  // namespace quintolane::temporary_files
