// The terminal bar: never as wide as the terminal (a terminal wraps a line that fills its last
// column), and nothing of it left once the run is over.
#include "cli/TerminalProgress.h"

#ifndef _WIN32
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <sys/ioctl.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>
#endif

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/gedzip/ZipTestSupport.h"

namespace {

using quintolane::cli::TerminalProgress;
namespace fs = std::filesystem;

// The parameter is the width of the terminal in columns.
class BarWidth : public ::testing::TestWithParam<int> {};

TEST_P(BarWidth, StaysWithinTheTerminal) {
    const int columns = GetParam();
    for (const int percent : {0, 7, 50, 99, 100}) {
        const std::string text = TerminalProgress::barText(percent, columns);
        // Strictly less: on 80 columns the text may have 79 characters at most.
        EXPECT_LT(static_cast<int>(text.size()), columns) << percent << " % on " << columns << " columns: " << text;
        // "100 %" alone takes five characters, so it first fits on six columns. On five or fewer
        // only the width is checked.
        if (columns > 5) {
            EXPECT_NE(text.find(std::to_string(percent) + " %"), std::string::npos) << text;
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Cli, BarWidth, ::testing::Values(200, 80, 60, 59, 40, 30, 20, 12, 6, 5, 1),
                         [](const auto& rowInfo) { return std::to_string(rowInfo.param) + "_columns"; });

TEST(BarWidth, FullWidthLooksAsBefore) {
    // 59 characters in all: 12 before the cells, 40 cells, 7 after them. That makes 60 columns the
    // narrowest terminal for the full bar, and 59 too narrow by one.
    EXPECT_EQ(TerminalProgress::barText(50, 80),
              "Traitement [" + std::string(20, '#') + std::string(20, '.') + "]  50 %");
}

#ifndef _WIN32
// What a terminal of `columns` columns shows on its last line after `output`, and whether any
// character fell into its last column (where the next one would wrap).
struct Screen {
    std::string line;
    // Stays true once set, even if the character is overwritten later.
    bool reachedLastColumn = false;
};

// Knows only carriage return and newline as movements; any other byte fills one column. A carriage
// return erases nothing, so the remains of a bar stay in the line until spaces are written over
// them.
Screen replay(const std::string& output, int columns) {
    Screen screen;
    screen.line.assign(static_cast<std::size_t>(columns), ' ');
    std::size_t column = 0;
    for (const char c : output) {
        if (c == '\r') {
            column = 0;
        } else if (c == '\n') {
            screen.line.assign(static_cast<std::size_t>(columns), ' ');
            column = 0;
        } else {
            // column counts from 0 and is where c is about to go: on 30 columns, column 29 is the
            // last, and 29 + 1 >= 30.
            screen.reachedLastColumn = screen.reachedLastColumn || column + 1 >= static_cast<std::size_t>(columns);
            // Characters past the edge are dropped, not wrapped; the flag above already records
            // them.
            if (column < screen.line.size()) {
                screen.line[column] = c;
            }
            ++column;
        }
    }
    return screen;
}

// A big text file, or an archive whose text is big: the words the bar shows on the way.
struct BarRun {
    const char* name;
    bool archive;
    // In the order in which they must appear.
    std::vector<std::string> words;
};

// GoogleTest finds this by argument-dependent lookup and names the row in its messages instead of
// dumping the bytes of the struct.
void PrintTo(const BarRun& row, std::ostream* out) {
    *out << row.name;
}

class TerminalBar : public ::testing::TestWithParam<BarRun> {};

// Runs the real tool in a child process with its standard error on a pseudo-terminal, collects
// every byte from the master side, then replays them on a model of the screen.
TEST_P(TerminalBar, FitsANarrowTerminalAndLeavesNothingBehind) {
    constexpr int kColumns = 30;
    std::string pattern = (fs::temp_directory_path() / "quintolane-bar-XXXXXX").string();
    // mkdtemp replaces the six X in place, hence the modifiable string.
    const fs::path folder = ::mkdtemp(pattern.data());
    std::string text;
    // Twelve bytes a line: about 9.6 MB for the archive and 3.6 MB for the plain text.
    for (int i = 0; i < (GetParam().archive ? 800000 : 300000); ++i) {
        text += "2 DATE 1900\n";
    }
    const fs::path source = folder / (GetParam().archive ? "grand.gdz" : "grand.ged");
    if (GetParam().archive) {
        std::ofstream(source, std::ios::binary)
            << ziptest::rawArchive(ziptest::RawArchive({ziptest::raw("gedcom.ged", text).deflated()}));
    } else {
        std::ofstream(source, std::ios::binary) << text;
    }
    // O_NOCTTY keeps the terminal from becoming the controlling one of the test process. The slave
    // can be opened only after grantpt and unlockpt.
    const int master = ::posix_openpt(O_RDWR | O_NOCTTY);
    ASSERT_GE(master, 0);
    ASSERT_EQ(::grantpt(master), 0);
    ASSERT_EQ(::unlockpt(master), 0);
    const std::string slaveName = ::ptsname(master);
    const int slave = ::open(slaveName.c_str(), O_RDWR | O_NOCTTY);
    ASSERT_GE(slave, 0);
    winsize size{};
    // Set before the fork, so the tool finds the width from its first drawing on.
    size.ws_col = kColumns;
    size.ws_row = 24;
    ASSERT_EQ(::ioctl(slave, TIOCSWINSZ, &size), 0);
    termios settings{};
    ::tcgetattr(slave, &settings);
    // With OPOST on, the terminal could turn a newline into carriage return and newline.
    settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);  // bytes as the tool wrote them
    ::tcsetattr(slave, TCSANOW, &settings);

    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::dup2(slave, STDERR_FILENO);
        // Standard output goes to a file, so the terminal receives standard error only. If execl
        // fails, the child ends with 127 and the exit status check below fails.
        const int out = ::open((folder / "sortie").c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
        ::dup2(out, STDOUT_FILENO);
        ::execl(QUINTOLANE_CLI_PATH, QUINTOLANE_CLI_PATH, source.c_str(), "-o", (folder / "resultat").c_str(),
                static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(slave);
    std::string output;
    // Read to the end before waitpid: a tool blocked on a full terminal buffer would never exit.
    // The parent has closed its own slave descriptor, as the end shows only once no slave is open.
    for (;;) {
        pollfd ready{master, POLLIN, 0};
        // The ten seconds start again at each turn, so they limit a silence and not the whole run.
        if (::poll(&ready, 1, 10000) <= 0) {
            break;
        }
        char buffer[4096];
        const ssize_t got = ::read(master, buffer, sizeof buffer);
        if (got <= 0) {
            break;  // EIO once the tool has ended and the terminal has no writer left
        }
        output.append(buffer, static_cast<std::size_t>(got));
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(master);
    // Removed ahead of the checks, since a failed ASSERT leaves the test at once.
    fs::remove_all(folder);

    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    ASSERT_NE(output.find("%"), std::string::npos) << "no bar was drawn";
    std::size_t from = 0;
    for (const std::string& word : GetParam().words) {
        // Each search starts at the previous match, which enforces the order. After a miss, from
        // is npos and the words that follow fail too.
        from = output.find(word + " [", from);
        EXPECT_NE(from, std::string::npos) << word << " in " << output;
    }
    const Screen screen = replay(output, kColumns);
    EXPECT_FALSE(screen.reachedLastColumn) << output;
    EXPECT_EQ(screen.line, std::string(kColumns, ' ')) << output;
}

INSTANTIATE_TEST_SUITE_P(Cli, TerminalBar,
                         ::testing::Values(BarRun{"text", false, {"Traitement"}},
                                           BarRun{"archive", true, {"Extraction", "Traitement", "Archivage"}}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });
#endif

}  // namespace
