/*
 * Carries a temporary file from creation to its final name, with m_fd, m_temporary and
 * m_cleanupSlot recording what is still to be undone. Callers write through the descriptor, then a
 * commit syncs and closes it, moves the file and syncs the folder. Each step clears the state it
 * has dealt with, so discard, which the destructor also calls, undoes just what is left.
 */
#include "core/AtomicOutputFile.h"

#include <string>

#include "core/InterruptCleanup.h"
#include "core/QuintolaneError.h"
#include "core/TemporaryFiles.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileCommit.h"
#include "core/platform/SystemError.h"

namespace quintolane {

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& folder, std::filesystem::path targetForErrors,
                                   mode_t mode)
    : m_folder(folder.empty() ? std::filesystem::path(".") : folder), m_targetForErrors(std::move(targetForErrors)) {
    temporary_files::removeAbandoned(m_folder);
    const temporary_files::CreatedFile created = temporary_files::create(m_folder, mode, true);
    // Nothing is held yet at this point, which matters because the destructor does not run when a
    // constructor throws.
    if (created.fd < 0) {
        throw fileError("Impossible de créer le fichier", m_targetForErrors, created.error);
    }
    m_fd = created.fd;
    m_temporary = created.path;
    m_cleanupSlot = interrupt_cleanup::remember(m_temporary.c_str());
}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
}

bool AtomicOutputFile::takeAttributesOf(const platform::FileStatus& existing) noexcept {
    return platform::takeAttributesOf(m_fd, existing, m_keepTargetAttributes);
}

// Callers fetch the system error before discard runs, since closing and removing the file could
// overwrite it.
void AtomicOutputFile::fail(const char* what, const std::filesystem::path& target, const platform::SystemError& error) {
    discard();
    throw fileError(what, target, error);
}

void AtomicOutputFile::finishWriting(const std::filesystem::path& target) {
    // True on a second try after commitUnlessTaken found its target taken: the descriptor is
    // already closed and must not be synced again.
    if (m_written) {
        return;
    }
    // On the disk before it takes the target's name: after a power cut the name must not lead to
    // an empty or partial file.
    if (!platform::syncToDisk(m_fd)) {
        fail("Impossible d'écrire le fichier", target, platform::lastSystemError());
    }
    const int fd = m_fd;
    // Cleared before closing, so that a failed close does not make discard close the same
    // descriptor twice.
    m_fd = -1;
    if (!platform::closeDescriptor(fd)) {
        fail("Impossible d'écrire le fichier", target, platform::lastSystemError());
    }
    m_written = true;
}

// Throws directly instead of through fail: the file already has its final name, and it stays
// there.
void AtomicOutputFile::syncFolder(const std::filesystem::path& target) {
    if (!platform::syncFolder(m_folder)) {
        throw fileError("Impossible d'écrire sur le disque le dossier du fichier", target, platform::lastSystemError());
    }
}

void AtomicOutputFile::commit(const std::filesystem::path& target) {
    finishWriting(target);
    if (!platform::replaceFile(m_temporary, target, m_keepTargetAttributes)) {
        fail("Impossible d'enregistrer le fichier", target, platform::lastSystemError());
    }
    forgetTemporary();
    syncFolder(target);
}

bool AtomicOutputFile::commitUnlessTaken(const std::filesystem::path& target) {
    finishWriting(target);
    switch (platform::moveUnlessTaken(m_temporary, target)) {
        case platform::Claim::Done:
            break;
        case platform::Claim::Taken:
            // The temporary file and its cleanup slot are kept, ready for another name.
            return false;
        case platform::Claim::Failed:
            fail("Impossible d'enregistrer le fichier", target, platform::lastSystemError());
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
        (void)platform::closeDescriptor(m_fd);
        m_fd = -1;
    }
    if (!m_temporary.empty()) {
        platform::removeFile(m_temporary);
        forgetTemporary();
    }
}

}  // namespace quintolane
