#pragma once

#include <sys/types.h>

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/platform/Processes.h"
#include "core/platform/SystemError.h"

// The hidden files that results are written to before they are renamed into place:
// ".quintolane-<pid>-<random>-<counter>.tmp" in the result's folder. The process that writes one
// holds a lock on it (on Windows, the file open for writing); a file of that name whose process is
// gone and whose lock is free was left by a run that was killed (SIGKILL, a power cut) and is only
// in the way.
namespace quintolane::temporary_files {

// A fresh name for a temporary file of this process.
[[nodiscard]] std::string freshName();

// The user's temporary folder: that of TMPDIR, or /tmp; the current folder when TMPDIR names none.
[[nodiscard]] std::filesystem::path userTemporaryFolder();

// A new temporary file of this process in `folder`, under a fresh name, with the permission bits
// `mode` less the umask, open for writing (and reading when `readable`), and locked for as long as
// it is open. The descriptor is -1, and `error` says why, when the folder refuses the file.
struct CreatedFile {
    int fd = -1;
    std::filesystem::path path;
    platform::SystemError error;
};
[[nodiscard]] CreatedFile create(const std::filesystem::path& folder, mode_t mode, bool readable);

// The process id in a temporary file's name, or nothing when `name` is not such a name.
[[nodiscard]] std::optional<platform::ProcessId> writerOf(std::string_view name) noexcept;

// Removes the temporary files in `folder` that earlier runs of this user left behind when they
// were killed. Files of live processes, of other users, and anything that merely looks alike are
// kept. Failures are not errors: such a file is only in the way.
void removeAbandoned(const std::filesystem::path& folder) noexcept;

}  // namespace quintolane::temporary_files
