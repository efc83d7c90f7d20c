#pragma once

#include <filesystem>

namespace quintolane {

// A result file that appears whole or not at all: the bytes go to a hidden temporary file in the
// target's folder, which is renamed over the target only when everything has been written. A
// file that is never committed is removed.
class AtomicOutputFile {
public:
    // Throws QuintolaneError naming `targetForErrors` when the folder refuses the file.
    AtomicOutputFile(const std::filesystem::path& folder, std::filesystem::path targetForErrors);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    [[nodiscard]] int fd() const noexcept { return m_fd; }
    [[nodiscard]] const std::filesystem::path& temporaryPath() const noexcept { return m_temporary; }

    // Closes the file and puts it in place of `target`, replacing a file of that name.
    void commit(const std::filesystem::path& target);

    // Closes and removes the temporary file.
    void discard() noexcept;

private:
    void forgetTemporary() noexcept;

    std::filesystem::path m_temporary;
    std::filesystem::path m_targetForErrors;
    int m_fd = -1;
    int m_cleanupSlot = -1;  // where an interrupt finds the temporary file to remove it
};

}  // namespace quintolane
