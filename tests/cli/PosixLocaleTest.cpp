#include "cli/PosixLocale.h"
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

namespace {

using namespace quintolane;

struct PatternCase {
    const char* name;
    const char* pattern;
    const char* expected;  // 3723004 ms and 13:00:00 in that format
    const char* expectedAfternoon;
};

class TimePatterns : public ::testing::TestWithParam<PatternCase> {};

TEST_P(TimePatterns, GiveTheLongTimeFormat) {
    const LongTimeFormat format = cli::longTimeFormatFromPattern(GetParam().pattern, "%I:%M:%S %p", "AM", "PM");
    EXPECT_EQ(formatDuration(3723004, format), std::string(GetParam().expected) + " et 4 millisecondes");
    EXPECT_EQ(formatDuration(13 * 3600000LL, format),
              std::string(GetParam().expectedAfternoon) + " et 0 millisecondes");
}

INSTANTIATE_TEST_SUITE_P(Cli, TimePatterns,
                         ::testing::Values(PatternCase{"french", "%H:%M:%S", "01:02:03", "13:00:00"},
                                           PatternCase{"posix_t", "%T", "01:02:03", "13:00:00"},
                                           PatternCase{"twelve_hour_r", "%r", "01:02:03 AM", "01:00:00 PM"},
                                           PatternCase{"twelve_hour_no_zero", "%l:%M:%S %p", "1:02:03 AM",
                                                       "1:00:00 PM"},
                                           PatternCase{"designator_first", "%p %I:%M:%S", "AM 01:02:03", "PM 01:00:00"},
                                           PatternCase{"dotted", "%H.%M.%S", "01.02.03", "13.00.00"}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
