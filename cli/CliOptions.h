#pragma once

#include <optional>
#include <string>
#include <vector>

namespace quintolane::cli {

struct CliOptions {
    std::vector<std::string> inputs;          // in the order given; "-" is standard input
    std::optional<std::string> output;        // -o: "-" for standard output
    std::optional<std::string> outputFolder;  // -d: where stamped results go
    bool report = false;
    bool changes = false;  // --changes: every rewritten line, before and after
    bool dryRun = false;
    bool quiet = false;
    bool help = false;
    bool version = false;
};

// The options of a command line (without the program name), or the French reason it is wrong.
// Options follow getopt_long's conventions: bundled short options (-nq), a value glued to its
// short option (-o-) or after "=" (--output=x.ged), unique prefixes of long options (--rep), and
// "--" before inputs that begin with "-".
struct ParsedCommandLine {
    CliOptions options;
    std::string error;  // empty when the command line is right
};

[[nodiscard]] ParsedCommandLine parseCommandLine(const std::vector<std::string>& arguments);

[[nodiscard]] std::string helpText();

}  // namespace quintolane::cli
