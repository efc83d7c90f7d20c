#include "core/platform/InPlaceCopy.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <memory>

#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

constexpr std::size_t kCopyBytes = std::size_t{1} << 20;

// Copies with the system's own copy where it can, so that nothing passes through this process.
// False when the system cannot copy between these two files, before anything was copied.
bool copyBySystem(int from, int to, std::uint64_t size, const std::filesystem::path& nameForErrors) {
    loff_t in = 0;
    loff_t out = 0;
    while (static_cast<std::uint64_t>(out) < size) {
        const auto left = static_cast<std::size_t>(
            std::min<std::uint64_t>(size - static_cast<std::uint64_t>(out), std::uint64_t{1} << 30));
        const ssize_t copied = ::copy_file_range(from, &in, to, &out, left, 0);
        if (copied < 0) {
            if (errno == EINTR) {
                continue;
            }
            if (out == 0 && (errno == EXDEV || errno == EINVAL || errno == ENOSYS || errno == EOPNOTSUPP)) {
                return false;
            }
            throw fileError("Impossible d'écrire le fichier", nameForErrors, errno);
        }
        if (copied == 0) {
            throw fileError("Impossible d'écrire le fichier", nameForErrors, EIO);  // the copy was cut short
        }
    }
    return true;
}

void copyByReading(int from, int to, std::uint64_t size, const std::filesystem::path& nameForErrors) {
    const std::unique_ptr<char[]> buffer(new char[kCopyBytes]);
    std::uint64_t done = 0;
    while (done < size) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, kCopyBytes));
        const ssize_t got = ::pread(from, buffer.get(), wanted, static_cast<off_t>(done));
        if (got <= 0) {
            if (got < 0 && errno == EINTR) {
                continue;
            }
            throw fileError("Impossible d'écrire le fichier", nameForErrors, got < 0 ? errno : EIO);
        }
        for (std::size_t written = 0; written < static_cast<std::size_t>(got);) {
            const ssize_t put = ::pwrite(to, buffer.get() + written, static_cast<std::size_t>(got) - written,
                                         static_cast<off_t>(done + written));
            if (put < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw fileError("Impossible d'écrire le fichier", nameForErrors, errno);
            }
            written += static_cast<std::size_t>(put);
        }
        done += static_cast<std::uint64_t>(got);
    }
}

}  // namespace

void copyInPlace(int from, int to, const std::filesystem::path& nameForErrors) {
    struct stat status {};
    if (::fstat(from, &status) != 0) {
        throw fileError("Impossible d'écrire le fichier", nameForErrors, errno);
    }
    const auto size = static_cast<std::uint64_t>(status.st_size);
    // The room first, past the file's end too, without changing its length: a disk too full for
    // the new content says so now, while the file is still whole.
    if (size > 0 && ::fallocate(to, FALLOC_FL_KEEP_SIZE, 0, static_cast<off_t>(size)) != 0 &&
        (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) {
        throw fileError("Impossible d'écrire le fichier", nameForErrors, errno);
    }
    if (!copyBySystem(from, to, size, nameForErrors)) {
        copyByReading(from, to, size, nameForErrors);
    }
    if (::ftruncate(to, static_cast<off_t>(size)) != 0 || ::fsync(to) != 0) {
        throw fileError("Impossible d'écrire le fichier", nameForErrors, errno);
    }
}

}  // namespace quintolane
