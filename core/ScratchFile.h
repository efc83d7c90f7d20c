#pragma once

#include <cstdint>
#include <filesystem>

namespace quintolane {

// A hidden working file of a run, in the same family as the temporary files of results
// (".quintolane-*.tmp", see TemporaryFiles.h): readable by its owner alone, open for reading and
// writing, and removed whatever the end, by the destructor, by the interrupt handler, or, after a
// SIGKILL, by the next run that saves into its folder. It never takes the place of anything.
class ScratchFile {
public:
    // Throws QuintolaneError naming `folder` when it refuses the file.
    explicit ScratchFile(const std::filesystem::path& folder);
    ~ScratchFile();
    ScratchFile(const ScratchFile&) = delete;
    ScratchFile& operator=(const ScratchFile&) = delete;

    [[nodiscard]] int fd() const noexcept { return m_fd; }
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }

    // The size of the file now; throws QuintolaneError naming `folder` when the system cannot say.
    [[nodiscard]] std::uint64_t size() const;

private:
    std::filesystem::path m_path;
    int m_fd = -1;
    int m_cleanupSlot = -1;
};

}  // namespace quintolane
