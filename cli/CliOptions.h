#pragma once

#include <cstdint>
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
    // --review: the records the run changes, each with its NAME lines and rewritten lines; as a
    // table of tab-separated values with --review=tsv.
    enum class Review : std::uint8_t { None, Text, Table };
    Review review = Review::None;
    // --only and --skip, cut at their commas, and the lists of --only-from and --skip-from, in the
    // order given; only one of the two kinds.
    std::vector<std::string> onlyIdentifiers;
    std::vector<std::string> onlyLists;
    std::vector<std::string> skipIdentifiers;
    std::vector<std::string> skipLists;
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
