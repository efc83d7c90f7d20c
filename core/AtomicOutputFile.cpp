#include "core/AtomicOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/FileDescriptor.h"
#include "core/InterruptCleanup.h"
#include "core/QuintolaneError.h"
#include "core/TemporaryFiles.h"

namespace quintolane {

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& folder, std::filesystem::path targetForErrors,
                                   mode_t mode)
    : m_folder(folder.empty() ? std::filesystem::path(".") : folder), m_targetForErrors(std::move(targetForErrors)) {
    temporary_files::removeAbandoned(m_folder);
    const temporary_files::CreatedFile created = temporary_files::create(m_folder, mode, true);
    if (created.fd < 0) {
        throw fileError("Impossible de créer le fichier", m_targetForErrors, errno);
    }
    m_fd = created.fd;
    m_temporary = created.path;
    m_cleanupSlot = interrupt_cleanup::remember(m_temporary.c_str());
}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
}

bool AtomicOutputFile::takeAttributesOf(const struct stat& existing) noexcept {
    // The owner first: giving a file to another owner clears its set-user-ID bit. A user may give
    // a file of their own to a group they are in, and nothing more.
    if (::fchown(m_fd, existing.st_uid, existing.st_gid) != 0) {
        return false;  // the file keeps its private new-file bits
    }
    if (::fchmod(m_fd, existing.st_mode & 07777) != 0) {
        return true;  // the new-file bits stay, which are never wider than what the umask allows
    }
    return true;
}

void AtomicOutputFile::fail(const char* what, const std::filesystem::path& target, int error) {
    discard();
    throw fileError(what, target, error);
}

void AtomicOutputFile::finishWriting(const std::filesystem::path& target) {
    if (m_written) {
        return;
    }
    // On the disk before it takes the target's name: after a power cut the name must not lead to
    // an empty or partial file.
    if (::fsync(m_fd) != 0) {
        fail("Impossible d'écrire le fichier", target, errno);
    }
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        fail("Impossible d'écrire le fichier", target, errno);
    }
    m_written = true;
}

void AtomicOutputFile::syncFolder(const std::filesystem::path& target) {
    const FileDescriptor folder(::open(m_folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    // Some file systems cannot sync a folder (EINVAL); there is nothing more to be done there.
    if (folder.isOpen() && ::fsync(folder.get()) != 0 && errno != EINVAL) {
        throw fileError("Impossible d'écrire sur le disque le dossier du fichier", target, errno);
    }
}

void AtomicOutputFile::commit(const std::filesystem::path& target) {
    finishWriting(target);
    if (::rename(m_temporary.c_str(), target.c_str()) != 0) {
        fail("Impossible d'enregistrer le fichier", target, errno);
    }
    forgetTemporary();
    syncFolder(target);
}

bool AtomicOutputFile::commitUnlessTaken(const std::filesystem::path& target) {
    finishWriting(target);
    if (::renameat2(AT_FDCWD, m_temporary.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
        const int error = errno;
        if (error == EEXIST) {
            return false;
        }
        if (error != EINVAL && error != ENOSYS) {
            fail("Impossible d'enregistrer le fichier", target, error);
        }
        // The file system cannot rename without replacing: a hard link claims the name just as
        // surely, and fails if it is taken.
        if (::link(m_temporary.c_str(), target.c_str()) != 0) {
            if (errno == EEXIST) {
                return false;
            }
            fail("Impossible d'enregistrer le fichier", target, errno);
        }
        ::unlink(m_temporary.c_str());
    }
    forgetTemporary();
    syncFolder(target);
    return true;
}

void AtomicOutputFile::forgetTemporary() noexcept {
    interrupt_cleanup::forget(m_cleanupSlot);
    m_cleanupSlot = -1;
    m_temporary.clear();
}

void AtomicOutputFile::discard() noexcept {
    if (m_fd >= 0) {
        ::close(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        ::unlink(m_temporary.c_str());
        forgetTemporary();
    }
}

}  // namespace quintolane
