#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/ScratchFile.h"

// Standard input, a pipe or a FIFO can be read only once and only in order. What they give is
// looked at from its first bytes (text, or a zip archive, which is read at any place) and, when
// it must be read again, kept whole in a hidden working file beside the result.
namespace quintolane {

// Up to `count` bytes from the input's position, fewer only when it ends sooner. Throws
// QuintolaneError naming `nameForErrors` when it cannot be read.
[[nodiscard]] std::string readFirstBytes(int fd, std::size_t count, const std::filesystem::path& nameForErrors);

// A new working file in `folder` holding `alreadyRead`, then everything `fd` gives until its end.
// Throws QuintolaneError naming `nameForErrors` when the input cannot be read, or the folder when
// the file cannot be written whole (a full disk); the file is removed then.
[[nodiscard]] std::unique_ptr<ScratchFile> spoolInput(int fd, std::string_view alreadyRead,
                                                      const std::filesystem::path& folder,
                                                      const std::filesystem::path& nameForErrors);

}  // namespace quintolane
