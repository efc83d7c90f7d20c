#pragma once

#include <cstddef>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include "core/ScratchFile.h"

// Standard input, a pipe or a FIFO can be read only once and only in order. What they give is
// looked at from its first bytes (text, or a zip archive, which is read at any place) and kept in a
// hidden working file beside the result, whole or, for text, as far as it matters.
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

// The same for text, into `spool`: reading stops as soon as what follows cannot change the outcome
// (see TextEndWatch: a NUL first, or anything but NUL bytes after a NUL), so that a device of zeros
// is done with at once and no more than the deciding bytes are waited for. Anything else is read
// to its end, as much as it gives: the memory it costs is that of one read.
void spoolText(int fd, std::string_view alreadyRead, ScratchFile& spool, const std::filesystem::path& nameForErrors);

}  // namespace quintolane
