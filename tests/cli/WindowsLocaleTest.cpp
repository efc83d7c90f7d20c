#include "cli/WindowsLocale.h"

#include <gtest/gtest.h>

#include "core/TextHelpers.h"

namespace {

using namespace quintolane;

// The time patterns of Windows' regional settings (LOCALE_STIMEFORMAT) of a few languages, and the
// duration of 13:02:03 and 4 ms that they give: the separator is the setting's, the clock always
// 24 hours.
struct WindowsPatternCase {
    const char* name;
    const char* pattern;
    const char* expected;
};

class WindowsTimePatterns : public ::testing::TestWithParam<WindowsPatternCase> {};

TEST_P(WindowsTimePatterns, GiveTheSeparatorOfATwentyFourHourDuration) {
    EXPECT_EQ(formatDuration(46923004, cli::timeSeparatorFromWindowsPattern(GetParam().pattern)),
              std::string(GetParam().expected) + " et 4 millisecondes");
}

INSTANTIATE_TEST_SUITE_P(Cli, WindowsTimePatterns,
                         ::testing::Values(WindowsPatternCase{"fr_FR", "HH:mm:ss", "13:02:03"},
                                           WindowsPatternCase{"en_US", "h:mm:ss tt", "13:02:03"},
                                           WindowsPatternCase{"designator_first", "tt hh:mm:ss", "13:02:03"},
                                           WindowsPatternCase{"fi_FI", "H.mm.ss", "13.02.03"},
                                           WindowsPatternCase{"quoted_separator", "HH' h 'mm' min'", "13 h 02 h 03"},
                                           WindowsPatternCase{"quote_in_quoted_text", "HH''mm", "13'02'03"},
                                           WindowsPatternCase{"no_hour", "mm:ss", "13:02:03"}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
