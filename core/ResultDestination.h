#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>

#include "core/AtomicOutputFile.h"
#include "core/FileDescriptor.h"
#include "core/OutputChoice.h"
#include "core/OutputTarget.h"
#include "core/SourceFile.h"

namespace quintolane {

// Where one run's result is written, opened before the pass and put in place after it: a hidden
// temporary file for a file result (see AtomicOutputFile), the target itself for a pipe, a device
// or standard output. The result never replaces its own source. A new file gets the permission
// bits of any new file (the umask) limited to the source's, so that a private tree does not come
// out readable by others; a file that is replaced keeps its permission bits, owner and group. When
// a new file cannot be given its owner and group, or cannot be made beside it, the file is written
// in place instead, as QSaveFile does when it cannot replace: the complete result is made in a
// hidden temporary file first (beside the file, or in the user's temporary folder), and only then
// copied into it, so that a failure before that leaves the file untouched.
class ResultDestination {
public:
    // Throws QuintolaneError naming the output when it cannot or must not be written. A stamped
    // name ends with `extension`.
    ResultDestination(const OutputChoice& choice, const SourceFile& source, std::string_view extension = ".ged");

    // True when what `choice` names is written as it goes, so that a pass's bytes cannot be taken
    // back: standard output, a pipe, a terminal, a device (or what cannot be told now, whose
    // opening will say why it cannot be written).
    [[nodiscard]] static bool writtenAsItGoes(const OutputChoice& choice) noexcept;
    // True when nothing written here reaches its place before commit(): a file made whole first,
    // or a dry run. Its bytes are thrown away when this object goes without commit().
    [[nodiscard]] bool takenBackUntilCommitted() const noexcept {
        return m_temporary.has_value() || m_choice.kind == OutputChoice::Kind::Nothing;
    }

    // Where the pass writes, -1 for a dry run.
    [[nodiscard]] int fd() const noexcept { return m_fd; }
    // True when the result goes to a file of its own that is synced to the disk once complete.
    [[nodiscard]] bool syncedWhenComplete() const noexcept { return m_temporary.has_value() && !m_existing.isOpen(); }
    // Set when an existing file is written in place rather than replaced whole, and why.
    [[nodiscard]] std::optional<InPlaceReason> writtenInPlace() const noexcept { return m_inPlaceReason; }
    // The output's name in messages; empty for standard output.
    [[nodiscard]] const std::filesystem::path& nameForErrors() const noexcept { return m_nameForErrors; }

    // Puts the complete result in place under the name that the stamp gives, or at the chosen
    // path. Returns the path saved, empty when nothing was saved as a file of its own (standard
    // output, a dry run). Throws QuintolaneError naming the file; nothing is left behind then.
    [[nodiscard]] std::filesystem::path commit(std::string_view stamp, const SourceFile& source);

private:
    void openToReplace(const SourceFile& source);
    [[nodiscard]] std::filesystem::path commitStamped(std::string_view stamp, const SourceFile& source);

    OutputChoice m_choice;
    std::string m_extension;
    std::filesystem::path m_nameForErrors;
    std::optional<OutputTarget> m_target;
    std::optional<AtomicOutputFile> m_temporary;
    FileDescriptor m_inPlace;   // a pipe, a terminal, a device
    FileDescriptor m_existing;  // an existing file that is written in place
    std::optional<InPlaceReason> m_inPlaceReason;
    int m_fd = -1;
};

// The folder that a run's working files go to (see ScratchFile): the result's own folder when the
// result is saved as a file of its own, which must have room for it anyway, and otherwise the
// system's temporary folder. Throws QuintolaneError naming the output as OutputTarget::of does.
[[nodiscard]] std::filesystem::path workFolderFor(const OutputChoice& choice);

}  // namespace quintolane
