/*
 * Derives a separator from a time pattern and checks it through the duration that formatDuration
 * builds with it. The patterns are literals, so the test itself sets no locale and needs none
 * installed.
 */
#include "cli/PosixLocale.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace quintolane;

// The C library's time patterns (T_FMT, then T_FMT_AMPM) of a few locales, and the duration of
// 13:02:03 and 4 ms that they give: the separator is the locale's, the clock always 24 hours.
struct PatternCase {
    const char* name;
    const char* pattern;
    // Matters where pattern is %r, which stands for the locale's 12-hour format. Empty in the rows
    // that supply none; %r with an empty one still has to give colons.
    const char* amPmPattern;
    const char* expected;
};

class TimePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(TimePatterns, GiveTheSeparatorOfATwentyFourHourDuration) {
    const std::string separator = cli::timeSeparatorFromPattern(GetParam().pattern, GetParam().amPmPattern);
    // 46923004 ms is 13 h (46800000) + 2 min (120000) + 3 s (3000) + 4 ms.
    EXPECT_EQ(formatDuration(46923004, separator), std::string(GetParam().expected) + " et 4 millisecondes");
}

// The separator is what stands next to the hour, not the first punctuation met: in "%% %H.%M" the
// literal percent and the space are passed over and the dot counts. %X shows no hour, and a colon
// is expected.
INSTANTIATE_TEST_SUITE_P(Cli, TimePatterns,
                         ::testing::Values(PatternCase{"c", "%H:%M:%S", "%I:%M:%S %p", "13:02:03"},
                                           PatternCase{"fr_FR", "%T", "", "13:02:03"},
                                           PatternCase{"en_US", "%r", "%I:%M:%S %p", "13:02:03"},
                                           PatternCase{"r_without_am_pm_pattern", "%r", "", "13:02:03"},
                                           PatternCase{"no_leading_zero", "%l:%M:%S %p", "", "13:02:03"},
                                           PatternCase{"designator_and_zone_first", "%Z %I:%M:%S %p", "", "13:02:03"},
                                           PatternCase{"fi_FI", "%H.%M.%S", "", "13.02.03"},
                                           PatternCase{"alternative_digits", "%OH:%OM:%OS", "", "13:02:03"},
                                           PatternCase{"literal_percent_first", "%% %H.%M", "", "13.02.03"},
                                           PatternCase{"hours_and_minutes_only", "%R", "", "13:02:03"},
                                           PatternCase{"no_hour", "%X", "", "13:02:03"}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
