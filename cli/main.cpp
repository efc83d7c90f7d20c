// quintolane-cli: the name swap for batch work and scripts.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <memory>
#include <new>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/PosixLocale.h"
#include "cli/ReportPrinter.h"
#include "cli/StandardStreams.h"
#include "cli/TerminalProgress.h"
#include "cli/TerminalText.h"
#include "cli/platform/Console.h"
#include "cli/platform/UserLocale.h"
#include "config/QuintolaneVersion.h"
#include "core/IdentifierList.h"
#include "core/InterruptCleanup.h"
#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/SystemErrorText.h"
#include "core/TextHelpers.h"
#include "core/platform/FileStatus.h"
#include "core/platform/LinkTarget.h"
#include "core/platform/PathText.h"
#include "core/platform/SystemError.h"
#include "gedzip/FileOrArchiveRun.h"

namespace {

using namespace quintolane;

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kBadUsage = 2;

int usageError(const std::string& reason) {
    std::fprintf(stderr, "quintolane-cli : %s\nEssayez « quintolane-cli --help ».\n", reason.c_str());
    return kBadUsage;
}

// The folder that stamped results go to: the one of -d, or the current one, named in full as the
// messages name it. Empty, with a French reason, when it is not there.
std::filesystem::path resultFolder(const cli::CliOptions& options, std::string& reason) {
    std::error_code error;
    if (options.outputFolder) {
        const std::filesystem::path folder = platform::pathFromText(*options.outputFolder);
        if (!std::filesystem::is_directory(folder, error)) {
            reason = "le dossier de sortie " + quintolane::quoted(folder) + " n'existe pas ou n'est pas un dossier" +
                     (error ? " : " + platform::systemErrorText(platform::systemErrorOf(error)) : std::string());
            return {};
        }
        return folder;
    }
    std::filesystem::path current = std::filesystem::current_path(error);
    if (error) {
        reason = "le dossier courant n'existe plus ou n'est pas accessible (" +
                 platform::systemErrorText(platform::systemErrorOf(error)) +
                 ") : indiquez un dossier de sortie avec -d";
        return {};
    }
    return current;
}

// Whether two paths lead to the same existing file; both are looked at, whatever the first gives.
bool sameFile(const std::filesystem::path& first, const std::filesystem::path& second) {
    platform::FileStatus a;
    platform::FileStatus b;
    const bool firstThere = platform::statusOfPath(first, a);
    const bool secondThere = platform::statusOfPath(second, b);
    return firstThere && secondThere && a.identity == b.identity;
}

// The records the runs may change, from --only, --skip and the lists they name; none without
// them. Throws QuintolaneError when a list cannot be read.
std::shared_ptr<const RecordChoice> recordChoice(const cli::CliOptions& options) {
    const bool only = !options.onlyIdentifiers.empty() || !options.onlyLists.empty();
    const bool skip = !options.skipIdentifiers.empty() || !options.skipLists.empty();
    if (!only && !skip) {
        return nullptr;
    }
    std::vector<std::string> identifiers = only ? options.onlyIdentifiers : options.skipIdentifiers;
    for (const std::string& list : only ? options.onlyLists : options.skipLists) {
        const std::vector<std::string> listed = readIdentifierList(platform::pathFromText(list));
        identifiers.insert(identifiers.end(), listed.begin(), listed.end());
    }
    return std::make_shared<const RecordChoice>(only ? RecordChoice::Kind::Only : RecordChoice::Kind::Skip,
                                                identifiers);
}

// What the last run held but no longer needs (its mapped source, the memory of its parts): left to
// the process's exit, which lets it all go at once, rather than unmapped and freed piece by piece
// after the result is told. Never destroyed, so no destructor frees it at exit either.
std::vector<std::shared_ptr<void>>& leftUntilExit() {
    static auto* const kept = new std::vector<std::shared_ptr<void>>();
    return *kept;
}

struct Run {
    const cli::CliOptions& options;
    const LocaleFigures& locale;
    std::filesystem::path folder;  // of stamped results
    bool severalInputs = false;
    std::shared_ptr<const RecordChoice> choice;
    bool tableHeadingPrinted = false;  // the review's table has one row of titles, at its top

    OutputChoice outputFor() const {
        if (options.dryRun) {
            return OutputChoice::nothing();
        }
        if (!options.output) {
            return OutputChoice::stampedIn(folder, OutputChoice::WhenNameTaken::AddNumber);
        }
        return *options.output == "-" ? OutputChoice::standardOutput()
                                      : OutputChoice::file(platform::pathFromText(*options.output));
    }

    // Whether standard output carries the result.
    bool resultOnStandardOutput() const {
        if (!options.output || options.dryRun) {
            return false;
        }
        if (*options.output == "-") {
            return true;
        }
        try {
            return LinkTarget::of(platform::pathFromText(*options.output)).descriptor == STDOUT_FILENO;
        } catch (const QuintolaneError&) {
            return false;  // the run itself says what is wrong with the path
        }
    }

    // The review goes to standard output unless the result does; messages go to standard error
    // when standard output carries the result or the review's table.
    std::FILE* reviewStream() const { return resultOnStandardOutput() ? stderr : stdout; }
    std::FILE* messagesStream() const {
        return resultOnStandardOutput() || options.review == cli::CliOptions::Review::Table ? stderr : stdout;
    }

    // One input, start to end; false when it failed, which has been said.
    bool process(const std::string& input) {
        const std::filesystem::path source = input == "-" ? standardInputPath() : platform::pathFromText(input);
        // Names come from the command line and the file system: printed safe for the terminal.
        const bool utf8 = cli::terminalIsUtf8();
        const std::string shownInput = cli::terminalPath(input, utf8);
        const std::string prefix = severalInputs ? shownInput + " : " : std::string();
        std::FILE* messages = messagesStream();
        try {
            cli::TerminalProgress progress(!options.quiet && cli::isTerminal(STDERR_FILENO));
            PassOptions pass;
            pass.listLines = options.report;
            pass.listChanges = options.changes;
            pass.choice = choice;
            pass.review = options.review != cli::CliOptions::Review::None;
            // What the run before held is freed now, before this one maps its own source.
            leftUntilExit().clear();
            RunResult result = gedzip::runNameSwapOnFileOrArchive(source, outputFor(), progress, pass);
            leftUntilExit() = std::move(result.leftovers);
            progress.finish();
            const cli::ReportPrinter printer(locale.thousandsSeparator, utf8);
            if (result.nulOffset) {
                printer.printNulWarning(stderr, input, *result.nulOffset);
            }
            for (const std::string& identifier : result.identifiersNotFound) {
                std::fprintf(stderr, "quintolane-cli : attention : « %s » : aucune fiche n'a l'identifiant @%s@.\n",
                             shownInput.c_str(), cli::terminalText(identifier, utf8).c_str());
            }
            if (result.writtenInPlace) {
                std::fprintf(stderr, "quintolane-cli : écrit sur place : %s n'a pas pu être remplacé d'un coup (%s).\n",
                             cli::terminalPath(quoted(result.savedPath), utf8).c_str(),
                             *result.writtenInPlace == InPlaceReason::OwnerOrGroup
                                 ? "un nouveau fichier n'aurait pas gardé son propriétaire et son groupe"
                                 : "aucun fichier temporaire n'a pu être créé dans son dossier");
            }
            if (options.changes) {
                if (severalInputs) {
                    std::fprintf(messages, "%s\n", shownInput.c_str());
                }
                printer.printChanges(messages, result.report);
            }
            if (result.review && options.review == cli::CliOptions::Review::Text) {
                if (severalInputs) {
                    std::fprintf(reviewStream(), "%s\n", shownInput.c_str());
                }
                printer.printReview(reviewStream(), *result.review);
            } else if (result.review) {
                printer.printReviewTable(reviewStream(), *result.review, severalInputs ? input : std::string(),
                                         !tableHeadingPrinted);
                tableHeadingPrinted = true;
            }
            if (!options.quiet) {
                std::fprintf(
                    messages, "%s%s lignes traitées en %s\n", prefix.c_str(),
                    groupThousands(static_cast<std::int64_t>(result.lineCount), locale.thousandsSeparator).c_str(),
                    formatDuration(result.elapsedMilliseconds, locale.timeSeparator).c_str());
                if (!result.savedPath.empty()) {
                    std::fprintf(messages, "%sFichier enregistré : %s\n", prefix.c_str(),
                                 cli::terminalPath(platform::pathText(result.savedPath), utf8).c_str());
                } else if (options.dryRun) {
                    std::fprintf(messages, "%sEssai à blanc : aucun fichier écrit.\n", prefix.c_str());
                }
            }
            if (options.report) {
                if (severalInputs) {
                    std::fprintf(stderr, "%s\n", shownInput.c_str());
                }
                printer.printReport(stderr, result.report, choice != nullptr);
            }
            return true;
        } catch (const QuintolaneError& error) {
            std::fprintf(stderr, "quintolane-cli : %s\n", cli::terminalPath(error.what(), utf8).c_str());
        } catch (const std::bad_alloc&) {
            std::fprintf(stderr, "quintolane-cli : %s : %s ; aucun résultat n'est écrit\n",
                         cli::terminalPath(quoted(source), utf8).c_str(), std::string(kOutOfMemoryText).c_str());
        } catch (const std::exception& error) {
            std::fprintf(stderr, "quintolane-cli : %s : erreur inattendue : %s\n",
                         cli::terminalPath(quoted(source), utf8).c_str(),
                         cli::terminalPath(errorText(error), utf8).c_str());
        }
        return false;
    }
};

int finish(int status) {
    std::string reason;
    if (!cli::standardOutputWritten(reason)) {
        std::fprintf(stderr, "quintolane-cli : impossible d'écrire sur la sortie standard%s%s\n",
                     reason.empty() ? "" : " : ", reason.c_str());
        status = kFileError;
    }
    if (!cli::standardErrorWritten()) {
        status = kFileError;
    }
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    cli::prepareStandardStreams();
    std::setlocale(LC_ALL, "");
    removeTemporaryFilesOnInterrupt();
    const cli::ParsedCommandLine parsed = cli::parseCommandLine(cli::commandLineArguments(argc, argv));
    if (!parsed.error.empty()) {
        return finish(usageError(parsed.error));
    }
    const cli::CliOptions& options = parsed.options;
    if (options.help) {
        std::fputs(cli::helpText().c_str(), stdout);
        return finish(kDone);
    }
    if (options.version) {
        std::printf("quintolane-cli %s\n", QUINTOLANE_VERSION);
        return finish(kDone);
    }
    if (options.output && *options.output != "-" && !options.dryRun) {
        if (sameFile(platform::pathFromText(options.inputs.front()), platform::pathFromText(*options.output))) {
            return finish(usageError("le fichier de sortie est le fichier source lui-même : il ne sera pas remplacé"));
        }
    }

    const LocaleFigures locale = cli::currentLocaleFigures();
    Run run{options, locale, {}, options.inputs.size() > 1, nullptr};
    try {
        // Read before any file is done: without the whole list, no run could keep to it.
        run.choice = recordChoice(options);
    } catch (const QuintolaneError& error) {
        std::fprintf(stderr, "quintolane-cli : %s\n", cli::terminalPath(error.what(), cli::terminalIsUtf8()).c_str());
        return finish(kFileError);
    }
    if (!options.output && !options.dryRun) {
        std::string reason;
        run.folder = resultFolder(options, reason);
        if (run.folder.empty()) {
            std::fprintf(stderr, "quintolane-cli : %s\n", reason.c_str());
            return finish(kFileError);
        }
    }
    bool allDone = true;
    for (const std::string& input : options.inputs) {
        allDone = run.process(input) && allDone;
    }
    return finish(allDone ? kDone : kFileError);
}
