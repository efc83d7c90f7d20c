/*
 * Compares the text made for display with the exact bytes expected. Control characters and
 * direction controls become printable escapes, a backslash is doubled, and other valid characters
 * pass unchanged. Whether the terminal reads UTF-8 decides if bytes from 0x80 up are judged as
 * sequences or one by one.
 */
#include "cli/TerminalText.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

namespace {

struct EscapeCase {
    const char* name;
    std::string text;
    // The byte C9 alone is broken UTF-8 and is escaped when this is true, but is a letter and kept
    // when false.
    bool utf8Terminal;
    std::string shown;
};

class TerminalTexts : public ::testing::TestWithParam<EscapeCase> {};

TEST_P(TerminalTexts, ShowControlCharactersAsEscapes) {
    EXPECT_EQ(quintolane::cli::terminalText(GetParam().text, GetParam().utf8Terminal), GetParam().shown);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, TerminalTexts,
    ::testing::Values(
        EscapeCase{"plain_text_as_it_is", "2 GIVN Jean-Luc", true, "2 GIVN Jean-Luc"},
        EscapeCase{"c0_controls_del_and_tab", "a\x1b[2Jb\x7f\tc\x01", true, "a\\x1b[2Jb\\x7f\\tc\\x01"},
        EscapeCase{"backslash_doubled_so_escapes_read_back", "C:\\x1b", true, "C:\\\\x1b"},
        EscapeCase{"utf8_letters_kept", "\xC3\xA9t\xC3\xA9 \xE5\xBC\xA0 \xF0\x9F\x8C\xB3", true,
                   "\xC3\xA9t\xC3\xA9 \xE5\xBC\xA0 \xF0\x9F\x8C\xB3"},
        EscapeCase{"utf8_c1_control_escaped",
                   "a\xC2\x9B"
                   "31mb\xC2\xA0",
                   true, "a\\xc2\\x9b31mb\xC2\xA0"},
        EscapeCase{"bytes_outside_utf8_escaped", "Saint-\xC9tienne \xE5\xBC \xED\xA0\x80", true,
                   "Saint-\\xc9tienne \\xe5\\xbc \\xed\\xa0\\x80"},
        EscapeCase{"direction_controls_escaped",
                   "\xE2\x80\xAE"
                   "deg.exe\xE2\x80\xAC \xE2\x80\xAA\xE2\x80\xAB\xE2\x80\xAD\xE2\x80\x8E\xE2\x80\x8F"
                   "\xD8\x9C\xE2\x81\xA6\xE2\x81\xA7\xE2\x81\xA8\xE2\x81\xA9",
                   true,
                   "\\u202edeg.exe\\u202c \\u202a\\u202b\\u202d\\u200e\\u200f\\u061c\\u2066\\u2067\\u2068\\u2069"},
        EscapeCase{"neighbours_of_direction_controls_kept", "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xD8\x9B\xE2\x80\x94",
                   true, "\xE2\x80\x8D\xE2\x80\xAF\xE2\x81\xA5\xD8\x9B\xE2\x80\x94"},
        EscapeCase{"direction_control_broken_on_an_eight_bit_terminal",
                   "a\xE2\x80\xAE"
                   "b",
                   false,
                   "a\xE2\\x80\xAE"
                   "b"},
        EscapeCase{"eight_bit_terminal_escapes_its_c1_range",
                   "Saint-\xC9tienne \x9B"
                   "31m",
                   false, "Saint-\xC9tienne \\x9b31m"}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// A file name keeps the path separator of the system as the user writes it: on Windows a single
// backslash between folders; elsewhere a backslash is a character of a name and is doubled like
// in any text. Control characters are escaped in both.
TEST(TerminalPaths, ShowTheSystemsSeparatorAsItIs) {
    const std::string name = "C:\\Arbres\\a\x1b.ged";
    const bool backslashSeparates = std::filesystem::path::preferred_separator == '\\';
    EXPECT_EQ(quintolane::cli::terminalPath(name, true),
              backslashSeparates ? "C:\\Arbres\\a\\x1b.ged" : "C:\\\\Arbres\\\\a\\x1b.ged");
    // The third argument keeps backslashes single on any system, so the Windows form is also
    // checked where terminalPath doubles them.
    EXPECT_EQ(quintolane::cli::terminalText(name, true, true), "C:\\Arbres\\a\\x1b.ged");
}

}  // namespace
