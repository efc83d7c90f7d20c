#include "core/OutputTarget.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "core/LinkTarget.h"
#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

// The user may write the file: the system's own answer, and, since the system answers yes to root
// for any file, not a file that nobody may write (as cp, rm and the editors ask first then).
bool mayWrite(const std::filesystem::path& path, const struct stat& status, int& error) noexcept {
    if (::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) {
        error = errno;
        return false;
    }
    if ((status.st_mode & 0222) == 0) {
        error = EACCES;
        return false;
    }
    return true;
}

// A Unix socket is not opened but connected to.
FileDescriptor connectTo(const std::filesystem::path& path, const std::filesystem::path& requested) {
    sockaddr_un address{};
    address.sun_family = AF_UNIX;
    if (path.native().size() >= sizeof(address.sun_path)) {
        throw fileError("Impossible d'ouvrir le fichier", requested, ENAMETOOLONG);
    }
    std::memcpy(address.sun_path, path.c_str(), path.native().size() + 1);
    FileDescriptor socket(::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0));
    if (!socket.isOpen() ||
        ::connect(socket.get(), reinterpret_cast<const sockaddr*>(&address), sizeof(address)) != 0) {
        throw fileError("Impossible d'ouvrir le fichier", requested, errno);
    }
    return socket;
}

}  // namespace

OutputTarget OutputTarget::of(const std::filesystem::path& requested) {
    const LinkTarget link = LinkTarget::of(requested);
    OutputTarget target;
    target.path = link.path;
    if (link.descriptor >= 0) {
        target.kind = Kind::InPlace;
        target.descriptor = link.descriptor;
        if (::fstat(link.descriptor, &target.status) != 0) {
            throw fileError("Impossible d'ouvrir le fichier", requested, errno);
        }
        return target;
    }
    if (::stat(target.path.c_str(), &target.status) != 0) {
        if (errno != ENOENT) {
            throw fileError("Impossible d'ouvrir le fichier", requested, errno);
        }
        target.kind = Kind::NewFile;  // a missing folder on the way is told when the file is created
        return target;
    }
    if (S_ISDIR(target.status.st_mode)) {
        throw fileError("Impossible d'écrire le fichier", requested, EISDIR);
    }
    if (S_ISBLK(target.status.st_mode)) {
        throw QuintolaneError("Le fichier de sortie " + quoted(requested) +
                              " est un disque (périphérique bloc) : le résultat n'y sera pas écrit.");
    }
    if (!S_ISREG(target.status.st_mode)) {
        target.kind = Kind::InPlace;
        return target;
    }
    int error = 0;
    if (!mayWrite(target.path, target.status, error)) {
        if (error == EACCES || error == EPERM) {
            throw QuintolaneError("Le fichier de sortie " + quoted(requested) +
                                  " est protégé en écriture : il ne sera pas remplacé.");
        }
        throw fileError("Impossible d'écrire le fichier", requested, error);
    }
    target.kind = Kind::ExistingFile;
    return target;
}

FileDescriptor OutputTarget::openInPlace(const std::filesystem::path& requested) const {
    if (descriptor >= 0) {
        FileDescriptor copy(::fcntl(descriptor, F_DUPFD_CLOEXEC, 3));
        if (!copy.isOpen()) {
            throw fileError("Impossible d'ouvrir le fichier", requested, errno);
        }
        return copy;
    }
    if (S_ISSOCK(status.st_mode)) {
        return connectTo(path, requested);
    }
    FileDescriptor fd(::open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC));
    if (!fd.isOpen()) {
        throw fileError("Impossible d'ouvrir le fichier", requested, errno);
    }
    return fd;
}

}  // namespace quintolane
