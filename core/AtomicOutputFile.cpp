#include "core/AtomicOutputFile.h"

#include <fcntl.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <random>
#include <string>

#include "core/InterruptCleanup.h"
#include "core/QuintolaneError.h"

namespace quintolane {

namespace {

std::string temporaryName() {
    static std::atomic<unsigned> counter{0};
    static const unsigned seed = std::random_device{}();
    return ".quintolane-" + std::to_string(::getpid()) + "-" + std::to_string(seed) + "-" +
           std::to_string(counter.fetch_add(1)) + ".tmp";
}

}  // namespace

AtomicOutputFile::AtomicOutputFile(const std::filesystem::path& folder, std::filesystem::path targetForErrors)
    : m_targetForErrors(std::move(targetForErrors)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        m_temporary = folder / temporaryName();
        // 0666 so that, once the umask has taken its share, the result has a file's usual rights.
        m_fd = ::open(m_temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (m_fd >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (m_fd < 0) {
        throw fileError("Impossible de créer le fichier", m_targetForErrors, errno);
    }
    m_cleanupSlot = interrupt_cleanup::remember(m_temporary.c_str());
}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
}

void AtomicOutputFile::commit(const std::filesystem::path& target) {
    const int fd = m_fd;
    m_fd = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        forgetTemporary();
        throw fileError("Impossible d'écrire le fichier", target, error);
    }
    if (::rename(m_temporary.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(m_temporary.c_str());
        forgetTemporary();
        throw fileError("Impossible d'enregistrer le fichier", target, error);
    }
    forgetTemporary();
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
