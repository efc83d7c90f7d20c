#pragma once

#include <string>
#include <vector>

namespace quintolane::cli {

// Which words of a command line are operands (file names), as getopt_long would take them, and
// not options or the values of options: "-o x.ged" and "-qo x.ged" give x.ged to -o, "-ox.ged"
// holds its value, and after "--" every word is an operand. Windows expands the wildcards of
// these words alone, since the shell leaves them to the program there.
[[nodiscard]] std::vector<bool> operandWords(const std::vector<std::string>& words);

}  // namespace quintolane::cli
