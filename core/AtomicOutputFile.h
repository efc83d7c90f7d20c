#pragma once

#include <sys/types.h>

#include <filesystem>

#include "core/platform/FileStatus.h"
#include "core/platform/SystemError.h"

namespace quintolane {

// A result file that appears whole or not at all, and stays whole after a power cut: the bytes go
// to a hidden temporary file in the target's folder, which is written to the disk and renamed
// over the target only when everything has been written; the folder is then written to the disk
// too, so that the new name lasts. A file that is never committed is removed. Creating one first
// removes the temporary files that killed runs left in the folder.
class AtomicOutputFile {
public:
    // The new file gets the permission bits `mode` less the process's umask, the bits any new file
    // gets. Throws QuintolaneError naming `targetForErrors` when the folder refuses the file.
    AtomicOutputFile(const std::filesystem::path& folder, std::filesystem::path targetForErrors, mode_t mode = 0666);
    ~AtomicOutputFile();
    AtomicOutputFile(const AtomicOutputFile&) = delete;
    AtomicOutputFile& operator=(const AtomicOutputFile&) = delete;

    [[nodiscard]] int fd() const noexcept { return m_fd; }
    [[nodiscard]] const std::filesystem::path& temporaryPath() const noexcept { return m_temporary; }

    // Gives the file the owner, group and permission bits of `existing`, for a file that replaces
    // `existing`. False when the system refuses the owner or the group (a user may not give a file
    // away, nor to a group they are not in): the file then keeps its own, and the bits it was
    // made with. On Windows the replacement itself keeps the attributes and access list of
    // `existing`.
    [[nodiscard]] bool takeAttributesOf(const platform::FileStatus& existing) noexcept;

    // Writes the file to the disk and puts it in place of `target`, replacing a file of that name.
    // Throws QuintolaneError naming the target; the temporary file is removed then.
    void commit(const std::filesystem::path& target);

    // The same, but never replacing anything: false when `target` exists, and the file is kept
    // for another try under another name.
    [[nodiscard]] bool commitUnlessTaken(const std::filesystem::path& target);

    // Closes and removes the temporary file.
    void discard() noexcept;

private:
    void finishWriting(const std::filesystem::path& target);
    void syncFolder(const std::filesystem::path& target);
    [[noreturn]] void fail(const char* what, const std::filesystem::path& target, const platform::SystemError& error);
    void forgetTemporary() noexcept;

    std::filesystem::path m_folder;
    std::filesystem::path m_temporary;
    std::filesystem::path m_targetForErrors;
    int m_fd = -1;
    bool m_written = false;  // on the disk and closed
    bool m_keepTargetAttributes = false;
    int m_cleanupSlot = -1;  // where an interrupt finds the temporary file to remove it
};

}  // namespace quintolane
