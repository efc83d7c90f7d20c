#include "core/OutputStream.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

#include "core/QuintolaneError.h"

namespace quintolane {

namespace {
constexpr std::size_t kLargestWrite = std::size_t{1} << 30;
}

OutputStream::OutputStream(int fd, std::filesystem::path nameForErrors)
    : fd_(fd), name_(std::move(nameForErrors)), chunk_(new char[kChunkBytes]) {}

OutputStream::OutputStream(std::string& memory) : memory_(&memory), chunk_(new char[kChunkBytes]) {}

void OutputStream::copyIn(const char* bytes, std::size_t count) {
    std::memcpy(chunk_.get() + used_, bytes, count);
    used_ += count;
}

void OutputStream::writeLarge(const char* bytes, std::size_t count) {
    flush();
    if (count <= kChunkBytes) {
        copyIn(bytes, count);
    } else {
        writeAll(bytes, count);
    }
}

void OutputStream::flush() {
    writeAll(chunk_.get(), used_);
    used_ = 0;
}

void OutputStream::writeAll(const char* bytes, std::size_t count) {
    if (memory_ != nullptr) {
        memory_->append(bytes, count);
        return;
    }
    if (fd_ < 0) {
        return;
    }
    while (count > 0) {
        const ssize_t written = ::write(fd_, bytes, std::min(count, kLargestWrite));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw fileError("Impossible d'écrire le fichier", name_, errno);
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
}

}  // namespace quintolane
