/*
 * Opens the place a result is written to before the pass, and puts the result there afterwards.
 * The constructor picks one of several routes and leaves its descriptor in m_fd; the pass writes
 * there, then commit() finishes the route. Which of m_inPlace, m_existing and m_temporary is set
 * tells commit() the route taken, so these must stay consistent with m_fd.
 */
#include "core/ResultDestination.h"

#include <unistd.h>

#include "core/QuintolaneError.h"
#include "core/TemporaryFiles.h"
#include "core/platform/FileAccess.h"
#include "core/platform/FileStatus.h"
#include "core/platform/InPlaceCopy.h"
#include "core/platform/OutputAccess.h"
#include "core/platform/SystemError.h"

namespace quintolane {

namespace {

// However many results of one second a folder may hold before the tool gives up numbering them.
constexpr unsigned kMostNumberedNames = 100000;

QuintolaneError overwriteRefused(const std::filesystem::path& target) {
    return QuintolaneError("Le fichier de sortie " + quoted(target) +
                           " est le fichier source lui-même : il ne sera pas remplacé.");
}

std::filesystem::path folderOf(const std::filesystem::path& file) {
    // A bare name such as "out.ged" has an empty parent path, so the current folder stands for it.
    return file.has_parent_path() ? file.parent_path() : std::filesystem::path(".");
}

// The bits a new result may have: those of any new file, which the umask takes from these when
// the file is created, and none that its source lacks.
mode_t newFileMode(const SourceFile& source) noexcept {
    // A source of mode 0750 gives 0640 here, before the umask: the execute bits are dropped and
    // others get nothing.
    return 0666 & source.permissions();
}

}  // namespace

std::filesystem::path workFolderFor(const OutputChoice& choice) {
    switch (choice.kind) {
        case OutputChoice::Kind::StampedInFolder:
            return choice.path;
        case OutputChoice::Kind::File: {
            const OutputTarget target = OutputTarget::of(choice.path);
            // A pipe or a device has no result file beside it, and its folder, such as /dev, is no
            // place for working files.
            return target.kind == OutputTarget::Kind::InPlace ? temporary_files::userTemporaryFolder()
                                                              : folderOf(target.path);
        }
        case OutputChoice::Kind::StandardOutput:
        case OutputChoice::Kind::Nothing:
            break;
    }
    return temporary_files::userTemporaryFolder();
}

ResultDestination::ResultDestination(const OutputChoice& choice, const SourceFile& source, std::string_view extension)
    : m_choice(choice), m_extension(extension) {
    switch (choice.kind) {
        case OutputChoice::Kind::StampedInFolder:
            // The real stamp comes only with commit(), so errors before that show its pattern in
            // place of a date.
            m_nameForErrors = choice.path / stampedFileName("_jj-mm-aa_hh-mm-ss", 1, m_extension);
            m_temporary.emplace(choice.path, m_nameForErrors, newFileMode(source));
            m_fd = m_temporary->fd();
            break;
        case OutputChoice::Kind::File: {
            m_nameForErrors = choice.path;
            m_target = OutputTarget::of(choice.path);
            // This comes before anything is opened for writing. A new file has no status to
            // compare, so it is left out.
            if (m_target->kind != OutputTarget::Kind::NewFile && source.isSameFileAs(m_target->status)) {
                throw overwriteRefused(choice.path);
            }
            if (m_target->kind == OutputTarget::Kind::InPlace) {
                m_inPlace = m_target->openInPlace(choice.path);
                m_fd = m_inPlace.get();
                // m_temporary stays empty on this route, which is how takenBackUntilCommitted()
                // knows that the bytes cannot be withdrawn.
                break;
            }
            if (m_target->kind == OutputTarget::Kind::ExistingFile) {
                openToReplace(source);
                break;
            }
            m_temporary.emplace(folderOf(m_target->path), m_nameForErrors, newFileMode(source));
            m_fd = m_temporary->fd();
            break;
        }
        case OutputChoice::Kind::StandardOutput: {
            platform::FileStatus status;
            // Standard output may be redirected to the source file. When its status cannot be
            // read, the run goes on without this comparison.
            if (platform::statusOf(STDOUT_FILENO, status) && source.isSameFileAs(status)) {
                throw overwriteRefused(source.path());
            }
            m_fd = STDOUT_FILENO;
            break;
        }
        case OutputChoice::Kind::Nothing:
            break;
    }
}

bool ResultDestination::writtenAsItGoes(const OutputChoice& choice) noexcept {
    switch (choice.kind) {
        case OutputChoice::Kind::StampedInFolder:
        case OutputChoice::Kind::Nothing:
            return false;
        case OutputChoice::Kind::StandardOutput:
            return true;
        case OutputChoice::Kind::File:
            try {
                return OutputTarget::of(choice.path).kind == OutputTarget::Kind::InPlace;
            } catch (...) {
                // The function is noexcept, so a failure to examine the target has to end here;
                // the cautious answer is that its bytes cannot be taken back.
                return true;
            }
    }
    return true;
}

void ResultDestination::openToReplace(const SourceFile& source) {
    try {
        // Mode 0600 keeps the content private until the attributes of the file to replace have
        // been taken over.
        m_temporary.emplace(folderOf(m_target->path), m_nameForErrors, 0600);
        // On success m_existing stays closed, and commit() then puts the temporary file in place
        // of the target.
        if (m_temporary->takeAttributesOf(m_target->status)) {
            m_fd = m_temporary->fd();
            return;
        }
        m_inPlaceReason = InPlaceReason::OwnerOrGroup;  // the private new file is the copy's source
    } catch (const QuintolaneError&) {
        // An emplace that throws leaves the optional empty, and the test further down then makes
        // the temporary file elsewhere.
        m_inPlaceReason = InPlaceReason::NoTemporaryBeside;
    }
    // Opened now, unchanged, so that what refuses it is told before the run.
    m_existing.reset(platform::openToWriteOver(m_target->path));
    platform::FileStatus opened;
    if (!m_existing.isOpen() || !platform::statusOf(m_existing.get(), opened)) {
        throw fileError("Impossible d'ouvrir le fichier", m_nameForErrors, platform::lastSystemError());
    }
    // Compared again on the open descriptor, since the path may have come to name another file
    // after its status was read.
    if (source.isSameFileAs(opened)) {
        throw overwriteRefused(m_choice.path);
    }
    if (!m_temporary) {
        m_temporary.emplace(temporary_files::userTemporaryFolder(), m_nameForErrors, 0600);
    }
    // The pass writes to the temporary file even here; m_existing receives nothing before
    // commit().
    m_fd = m_temporary->fd();
}

std::filesystem::path ResultDestination::commit(std::string_view stamp, const SourceFile& source) {
    switch (m_choice.kind) {
        case OutputChoice::Kind::StampedInFolder:
            return commitStamped(stamp, source);
        case OutputChoice::Kind::File:
            if (m_inPlace.isOpen()) {
                // release() gives up ownership, so the destructor does not close the descriptor a
                // second time. Closing can report a write error that came late, hence the check.
                if (!platform::closeDescriptor(m_inPlace.release())) {
                    throw fileError("Impossible d'écrire le fichier", m_choice.path, platform::lastSystemError());
                }
                return m_choice.path;
            }
            if (m_existing.isOpen()) {
                // From here on the existing file is being overwritten, so the copy starts only
                // once the temporary file holds the complete result.
                copyInPlace(m_temporary->fd(), m_existing.get(), m_choice.path);
                m_temporary->discard();
                if (!platform::closeDescriptor(m_existing.release())) {
                    throw fileError("Impossible d'écrire le fichier", m_choice.path, platform::lastSystemError());
                }
                return m_choice.path;
            }
            // The path is looked at again because it may have come to name the source while the
            // pass ran.
            if (source.isSameFileAs(m_target->path)) {
                throw overwriteRefused(m_choice.path);
            }
            m_temporary->commit(m_target->path);
            return m_choice.path;
        case OutputChoice::Kind::StandardOutput:
        case OutputChoice::Kind::Nothing:
            break;
    }
    return {};
}

std::filesystem::path ResultDestination::commitStamped(std::string_view stamp, const SourceFile& source) {
    // Replacing uses number 1 alone, so it needs its own check against the source, which the
    // numbered names below do without.
    if (m_choice.whenNameTaken == OutputChoice::WhenNameTaken::Replace) {
        const std::filesystem::path target = m_choice.path / stampedFileName(stamp, 1, m_extension);
        if (source.isSameFileAs(target)) {
            throw overwriteRefused(target);
        }
        m_temporary->commit(target);
        return target;
    }
    // A name that is taken, by an earlier result or by the source itself, is never replaced.
    for (unsigned attempt = 1; attempt <= kMostNumberedNames; ++attempt) {
        const std::filesystem::path target = m_choice.path / stampedFileName(stamp, attempt, m_extension);
        // Testing the name and taking it are one call, so a name that is taken just moves the loop
        // on to the next number.
        if (m_temporary->commitUnlessTaken(target)) {
            return target;
        }
    }
    // Every number has been tried, so the finished result is dropped before the error is thrown.
    m_temporary->discard();
    throw QuintolaneError("Aucun nom libre pour le résultat dans le dossier " + quoted(m_choice.path) + " (" +
                          stampedFileName(stamp, 1, m_extension) + " et ses variantes numérotées existent déjà).");
}

}  // namespace quintolane
