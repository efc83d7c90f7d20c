#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quintolane::cli {

struct CliOptions {
    std::string input;
    std::optional<std::string> output;  // "-" for standard output
    bool report = false;
    bool changes = false;
    bool dryRun = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The options of a command line (without the program name), or the French reason it is wrong.
struct ParsedCommandLine {
    CliOptions options;
    std::string error;  // empty when the command line is right
};

[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

[[nodiscard]] std::string helpText();

}  // namespace quintolane::cli
