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
    : targetForErrors_(std::move(targetForErrors)) {
    for (int attempt = 0; attempt < 100; ++attempt) {
        temporary_ = folder / temporaryName();
        // 0666 so that, once the umask has taken its share, the result has a file's usual rights.
        fd_ = ::open(temporary_.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd_ >= 0 || errno != EEXIST) {
            break;
        }
    }
    if (fd_ < 0) {
        throw fileError("Impossible de créer le fichier", targetForErrors_, errno);
    }
    cleanupSlot_ = interrupt_cleanup::remember(temporary_.c_str());
}

AtomicOutputFile::~AtomicOutputFile() {
    discard();
}

void AtomicOutputFile::commit(const std::filesystem::path& target) {
    const int fd = fd_;
    fd_ = -1;
    if (::close(fd) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        forgetTemporary();
        throw fileError("Impossible d'écrire le fichier", target, error);
    }
    if (::rename(temporary_.c_str(), target.c_str()) != 0) {
        const int error = errno;
        ::unlink(temporary_.c_str());
        forgetTemporary();
        throw fileError("Impossible d'enregistrer le fichier", target, error);
    }
    forgetTemporary();
}

void AtomicOutputFile::forgetTemporary() noexcept {
    interrupt_cleanup::forget(cleanupSlot_);
    cleanupSlot_ = -1;
    temporary_.clear();
}

void AtomicOutputFile::discard() noexcept {
    if (fd_ >= 0) {
        ::close(fd_);
        fd_ = -1;
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        forgetTemporary();
    }
}

}  // namespace quintolane
