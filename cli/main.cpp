// quintolane-cli: the name swap for batch work and scripts.

#include <unistd.h>

#include <clocale>
#include <cstdio>
#include <exception>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "cli/CliOptions.h"
#include "cli/PosixLocale.h"
#include "cli/TerminalProgress.h"
#include "config/QuintolaneVersion.h"
#include "core/InterruptCleanup.h"
#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/TextHelpers.h"

namespace {

using namespace quintolane;

constexpr int kDone = 0;
constexpr int kFileError = 1;
constexpr int kBadUsage = 2;

int usageError(const std::string& reason) {
    std::fprintf(stderr, "quintolane-cli : %s\nEssayez « quintolane-cli --help ».\n", reason.c_str());
    return kBadUsage;
}

OutputChoice outputFor(const cli::CliOptions& options) {
    if (options.dryRun) {
        return OutputChoice::nothing();
    }
    if (!options.output) {
        return OutputChoice::stampedIn(std::filesystem::current_path());
    }
    if (*options.output == "-") {
        return OutputChoice::standardOutput();
    }
    return OutputChoice::file(*options.output);
}

void printReport(const RuleReport& report, const std::string& separator) {
    const auto count = [&](std::uint64_t n) { return groupThousands(static_cast<std::int64_t>(n), separator); };
    std::fprintf(stderr, "Rapport :\n");
    std::fprintf(stderr, "  lignes NAME utilisées : %s\n", count(report.nameLinesUsed).c_str());
    std::fprintf(stderr, "  lignes GIVN réécrites : %s\n", count(report.givnRewritten).c_str());
    std::fprintf(stderr, "  lignes SURN réécrites : %s\n", count(report.surnRewritten).c_str());
    std::fprintf(stderr, "  lignes NAME non utilisées : %s\n", count(report.unusedNameLineCount).c_str());
    for (const UnusedNameLine& line : report.unusedNameLines) {
        std::fprintf(stderr, "    ligne %s : %s : %s\n", count(line.lineNumber).c_str(),
                     std::string(describe(line.reason)).c_str(), line.text.c_str());
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::setlocale(LC_ALL, "");
    removeTemporaryFilesOnInterrupt();
    const cli::ParsedCommandLine parsed = cli::parseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
    if (!parsed.error.empty()) {
        return usageError(parsed.error);
    }
    const cli::CliOptions& options = parsed.options;
    if (options.help) {
        std::fputs(cli::helpText().c_str(), stdout);
        return kDone;
    }
    if (options.version) {
        std::printf("quintolane-cli %s\n", QUINTOLANE_VERSION);
        return kDone;
    }
    if (options.output && *options.output != "-" && !options.dryRun) {
        std::error_code ignored;
        if (std::filesystem::equivalent(options.input, *options.output, ignored)) {
            return usageError("le fichier de sortie est le fichier source lui-même : il ne sera pas remplacé");
        }
    }

    const LocaleFigures locale = cli::currentLocaleFigures();
    const OutputChoice output = outputFor(options);
    // Messages go to standard error when standard output carries the result.
    std::FILE* messages = output.kind == OutputChoice::Kind::StandardOutput ? stderr : stdout;

    try {
        cli::TerminalProgress progress(!options.quiet && ::isatty(STDERR_FILENO) == 1);
        PassOptions pass;
        pass.listLines = options.report;
        const RunResult result = runNameSwap(options.input, output, progress, pass);
        progress.finish();
        if (!options.quiet) {
            std::fprintf(messages, "%s lignes traitées en %s\n",
                         groupThousands(static_cast<std::int64_t>(result.lineCount), locale.thousandsSeparator).c_str(),
                         formatDuration(result.elapsedMilliseconds, locale.longTime).c_str());
            if (!result.savedPath.empty()) {
                std::fprintf(messages, "Fichier enregistré : %s\n", result.savedPath.c_str());
            } else if (options.dryRun) {
                std::fprintf(messages, "Essai à blanc : aucun fichier écrit.\n");
            }
        }
        if (options.report) {
            printReport(result.report, locale.thousandsSeparator);
        }
    } catch (const QuintolaneError& error) {
        std::fprintf(stderr, "quintolane-cli : %s\n", error.what());
        return kFileError;
    } catch (const std::exception& error) {
        std::fprintf(stderr, "quintolane-cli : erreur inattendue : %s\n", error.what());
        return kFileError;
    }
    return kDone;
}
