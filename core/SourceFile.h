#pragma once

#include <sys/types.h>

#include <filesystem>

#include "core/ByteBuffer.h"

namespace quintolane {

// The whole content of a source file, taken once: a regular file is mapped into memory, anything
// else (a pipe, a device) read. The file itself is never written.
struct SourceFile {
    ByteBuffer bytes;
    dev_t device = 0;
    ino_t inode = 0;

    // Throws QuintolaneError naming the file and the system's reason.
    [[nodiscard]] static SourceFile load(const std::filesystem::path& path);

    // True when `path` names this very file (so writing there would destroy the source).
    [[nodiscard]] bool isSameFileAs(const std::filesystem::path& path) const noexcept;
};

}  // namespace quintolane
