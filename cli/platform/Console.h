#pragma once

#include <string>
#include <vector>

// What the tool asks of the system for its command line, standard streams and terminal.
namespace quintolane::cli {

// The arguments after the program's name, as the program's texts hold them: the bytes given on
// POSIX; on Windows the wide command line in UTF-8, so that no name is lost to the ANSI code page.
[[nodiscard]] std::vector<std::string> commandLineArguments(int argc, char** argv);

// Gives standard input, output and error a descriptor each when the tool was started with one of
// them closed (`>&-`): otherwise the first file the tool opens would take that number, and
// messages meant for the terminal would go into a result. The stand-in is the null device opened
// for reading only, so that writing there still fails and is told. On Windows the three are also
// put in binary mode, so that no CR is added before an LF, and the console shows UTF-8.
void prepareStandardStreams() noexcept;

// Whether the descriptor is a terminal (a console on Windows).
[[nodiscard]] bool isTerminal(int fd) noexcept;

// The width in columns of the terminal of standard error, 80 when it does not say.
[[nodiscard]] int terminalColumns() noexcept;

// Whether the terminal shows UTF-8: the C library's locale, once setlocale() has taken the
// environment's settings, on POSIX; always on Windows, whose console prepareStandardStreams() set.
[[nodiscard]] bool terminalIsUtf8();

}  // namespace quintolane::cli
