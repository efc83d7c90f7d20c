#include "core/SourceFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <new>
#include <system_error>

#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

class FileDescriptor {
public:
    explicit FileDescriptor(int fd) noexcept : m_fd(fd) {}
    ~FileDescriptor() {
        if (m_fd >= 0) {
            ::close(m_fd);
        }
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;
    [[nodiscard]] int get() const noexcept { return m_fd; }

private:
    int m_fd;
};

// Reads at most 1 GiB a call: larger requests are cut short by the system anyway.
constexpr std::size_t kLargestRead = std::size_t{1} << 30;

}  // namespace

SourceFile SourceFile::load(const std::filesystem::path& path) {
    const FileDescriptor fd(::open(path.c_str(), O_RDONLY | O_CLOEXEC));
    if (fd.get() < 0) {
        throw fileError("Impossible d'ouvrir le fichier", path, errno);
    }
    struct stat status {};
    if (::fstat(fd.get(), &status) != 0) {
        throw fileError("Impossible de lire le fichier", path, errno);
    }
    if (S_ISDIR(status.st_mode)) {
        throw fileError("Impossible de lire le fichier", path, EISDIR);
    }

    SourceFile source;
    source.device = status.st_dev;
    source.inode = status.st_ino;
    if (S_ISREG(status.st_mode) && status.st_size > 0) {
        try {
            source.bytes = ByteBuffer::mapFile(fd.get(), static_cast<std::size_t>(status.st_size));
            return source;
        } catch (const std::system_error&) {
            // Some file systems cannot map files: read it instead.
        }
    }
    try {
        // One byte more than announced, so that a file that grows meanwhile is noticed and read whole.
        source.bytes.reserve(static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 0) + 1);
        std::size_t filled = 0;
        for (;;) {
            if (filled == source.bytes.capacity()) {
                source.bytes.reserve(source.bytes.capacity() * 2);
            }
            const std::size_t room = std::min(source.bytes.capacity() - filled, kLargestRead);
            const ssize_t got = ::read(fd.get(), source.bytes.data() + filled, room);
            if (got < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw fileError("Impossible de lire le fichier", path, errno);
            }
            if (got == 0) {
                break;
            }
            filled += static_cast<std::size_t>(got);
        }
        source.bytes.setSize(filled);
    } catch (const std::bad_alloc&) {
        throw fileError("Impossible de lire le fichier", path, ENOMEM);
    }
    return source;
}

bool SourceFile::isSameFileAs(const std::filesystem::path& path) const noexcept {
    struct stat status {};
    return ::stat(path.c_str(), &status) == 0 && status.st_dev == device && status.st_ino == inode;
}

}  // namespace quintolane
