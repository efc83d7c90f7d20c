/*
 * Creates a working file in a folder and registers its path for cleanup on interrupt until the
 * destructor removes it; a constructed object holds an open descriptor, since a failed creation
 * throws.
 */
#include "core/ScratchFile.h"

#include "core/InterruptCleanup.h"
#include "core/QuintolaneError.h"
#include "core/TemporaryFiles.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileCommit.h"
#include "core/platform/PlacedFileAccess.h"
#include "core/platform/SystemError.h"

namespace quintolane {

ScratchFile::ScratchFile(const std::filesystem::path& folder) {
    // An empty path, such as the parent of a bare file name, means the current folder.
    const std::filesystem::path where = folder.empty() ? std::filesystem::path(".") : folder;
    temporary_files::removeAbandoned(where);
    const temporary_files::CreatedFile created = temporary_files::create(where, 0600, true);
    if (created.fd < 0) {
        throw fileError("Impossible de créer un fichier de travail dans le dossier", where, created.error);
    }
    m_fd = created.fd;
    m_path = created.path;
    m_cleanupSlot = interrupt_cleanup::remember(m_path.c_str());
}

ScratchFile::~ScratchFile() {
    (void)platform::closeDescriptor(m_fd);
    // Removed before it is forgotten, so that an interrupt between the two still finds the path
    // registered.
    platform::removeFile(m_path);
    interrupt_cleanup::forget(m_cleanupSlot);
}

std::uint64_t ScratchFile::size() const {
    const std::int64_t bytes = file_access::sizeOf(m_fd);
    // Tested before the cast, which would turn -1 into 2^64 - 1.
    if (bytes < 0) {
        throw fileError("Impossible de lire le fichier de travail", m_path, platform::lastSystemError());
    }
    return static_cast<std::uint64_t>(bytes);
}

}  // namespace quintolane
