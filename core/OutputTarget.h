#pragma once

#include <cstdint>
#include <filesystem>

#include "core/FileDescriptor.h"
#include "core/platform/FileStatus.h"

namespace quintolane {

// Why an existing file was written in place rather than replaced whole.
enum class InPlaceReason : std::uint8_t {
    OwnerOrGroup,       // a new file could not be given its owner and group
    NoTemporaryBeside,  // no temporary file could be made in its folder
};

// What an output path names, its symbolic links followed, and so how a result goes there. A
// regular file, or a name not taken yet, gets the result whole or not at all, through a
// temporary file renamed over it in its own folder (see AtomicOutputFile). Anything else is
// written in place as the shell's "> PATH" would: a terminal, /dev/null, a pipe, a socket, or one
// of this process's open descriptors (/dev/stdout, /dev/fd/N); on Windows, as cmd.exe's "> PATH"
// would: a device (NUL, CON, COM1, and "nul.ged" where the system takes it for NUL) or a pipe.
struct OutputTarget {
    enum class Kind : std::uint8_t {
        NewFile,       // nothing there yet: created at `path`
        ExistingFile,  // a regular file at `path`, replaced whole (a hard link to it is broken)
        InPlace,       // opened and written as it is
    };

    Kind kind = Kind::NewFile;
    std::filesystem::path path;   // where the file lies once links are followed
    platform::FileStatus status;  // of what is there, unless it is a new file
    int descriptor = -1;          // for a path that names an open descriptor of this process

    // Throws QuintolaneError naming `requested` for what must not be written: a folder, a block
    // device (a disk), a regular file that the user may not write (read-only, on Windows).
    [[nodiscard]] static OutputTarget of(const std::filesystem::path& requested);

    // For InPlace: a descriptor open for writing there. A pipe blocks until it has a reader, as
    // with the shell. Throws QuintolaneError naming `requested`.
    [[nodiscard]] FileDescriptor openInPlace(const std::filesystem::path& requested) const;
};

}  // namespace quintolane
