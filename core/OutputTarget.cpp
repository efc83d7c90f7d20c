/*
 * Sorts an output path by what lies there, then opens the targets that are written in place. of()
 * follows links first and checks the status of what they lead to, throwing for what must not be
 * written; openInPlace() then works from the descriptor, path and status stored in the target.
 * Errors name the path as requested, not the one its links lead to.
 */
#include "core/OutputTarget.h"

#include <cerrno>

#include "core/QuintolaneError.h"
#include "core/platform/FileAccess.h"
#include "core/platform/LinkTarget.h"
#include "core/platform/OutputAccess.h"
#include "core/platform/SystemError.h"

namespace quintolane {

OutputTarget OutputTarget::of(const std::filesystem::path& requested) {
    const LinkTarget link = LinkTarget::of(requested);
    OutputTarget target;
    target.path = link.path;
    // An open descriptor is written in place whatever it refers to, even a regular file, so none
    // of the checks below apply to it.
    if (link.descriptor >= 0) {
        target.kind = Kind::InPlace;
        target.descriptor = link.descriptor;
        if (!platform::statusOf(link.descriptor, target.status)) {
            throw fileError("Impossible d'ouvrir le fichier", requested, platform::lastSystemError());
        }
        return target;
    }
    if (!platform::statusOfPath(target.path, target.status)) {
        const platform::SystemError error = platform::lastSystemError();
        if (!platform::isNothingThere(error)) {
            throw fileError("Impossible d'ouvrir le fichier", requested, error);
        }
        target.kind = Kind::NewFile;  // a missing folder on the way is told when the file is created
        return target;
    }
    // No system call has failed here, so the error code is supplied by hand.
    if (target.status.kind == platform::FileKind::Folder) {
        throw fileError("Impossible d'écrire le fichier", requested, EISDIR);
    }
    if (target.status.kind == platform::FileKind::BlockDevice) {
        throw QuintolaneError("Le fichier de sortie " + quoted(requested) +
                              " est un disque (périphérique bloc) : le résultat n'y sera pas écrit.");
    }
    // Folders and block devices have thrown by now, so only regular files go on to the mayReplace
    // check.
    if (target.status.kind != platform::FileKind::Regular) {
        target.kind = Kind::InPlace;
        return target;
    }
    switch (platform::mayReplace(target.path, target.status)) {
        case platform::WriteAccess::Allowed:
            break;
        case platform::WriteAccess::ReadOnly:
            throw QuintolaneError("Le fichier de sortie " + quoted(requested) +
                                  " est protégé en écriture : il ne sera pas remplacé.");
        case platform::WriteAccess::Failed:
            throw fileError("Impossible d'écrire le fichier", requested, platform::lastSystemError());
    }
    target.kind = Kind::ExistingFile;
    return target;
}

FileDescriptor OutputTarget::openInPlace(const std::filesystem::path& requested) const {
    // A descriptor this process already holds is duplicated, so the caller gets one of its own.
    FileDescriptor fd(descriptor >= 0 ? platform::duplicateDescriptor(descriptor)
                                      : platform::openInPlace(path, status));
    if (!fd.isOpen()) {
        throw fileError("Impossible d'ouvrir le fichier", requested, platform::lastSystemError());
    }
    return fd;
}

}  // namespace quintolane
