/*
 * Pins down the exact output of the small text helpers: cutting a line at a separator, grouping
 * digits, writing durations and file stamps, and finding the program's folder. One table of lines
 * drives the cutting checks, on 8-bit text and again on 16-bit units; the other tests call a
 * helper directly with fixed values. The stamp of a moment depends on the time zone, which belongs
 * to the whole process, so that test changes it and puts it back before it ends.
 */
#include "core/TextHelpers.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>

#include <string>
#include <string_view>

#include "core/platform/PathText.h"

namespace {

using namespace quintolane;
using namespace std::string_view_literals;

// The name becomes the end of a test name, so it must be unique and hold only letters, digits and
// underscores.
struct FieldCase {
    const char* name;
    std::string_view source;
    std::string_view before;  // text before the first blank
    std::string_view after;   // text after the first blank
    std::string_view field2;  // second field at blanks
};

class BlankFields : public ::testing::TestWithParam<FieldCase> {};

TEST_P(BlankFields, CutAtTheFirstBlankAndAtEveryBlank) {
    const FieldCase& row = GetParam();
    EXPECT_EQ(textBefore<char>(row.source, " "sv), row.before);
    EXPECT_EQ(textAfter<char>(row.source, " "sv), row.after);
    EXPECT_EQ(field<char>(row.source, ' ', 2), row.field2);

    // The same cuts on 16-bit code units.
    const std::u16string wide(row.source.begin(), row.source.end());
    // The expected texts are widened one char at a time, which keeps the value of ASCII only; rows
    // should stay ASCII.
    EXPECT_EQ(textBefore<char16_t>(wide, u" "sv), std::u16string(row.before.begin(), row.before.end()));
    EXPECT_EQ(field<char16_t>(wide, u' ', 2), std::u16string(row.field2.begin(), row.field2.end()));
}

// Without a blank, both cuts are empty rather than the whole line, so TRLR gives the same text
// before as a line that starts with a blank. Blanks in a row are not merged: "2  GIVN" has the
// fields "2", "" and "GIVN", so its second field is empty.
INSTANTIATE_TEST_SUITE_P(Helpers, BlankFields,
                         ::testing::Values(FieldCase{"well_formed", "2 GIVN Jean", "2", "GIVN Jean", "GIVN"},
                                           FieldCase{"tag_without_value", "2 GIVN", "2", "GIVN", "GIVN"},
                                           FieldCase{"no_blank", "TRLR", "", "", ""},
                                           FieldCase{"leading_blank", " 2 GIVN Jean", "", "2 GIVN Jean", "2"},
                                           FieldCase{"two_blanks", "2  GIVN", "2", " GIVN", ""},
                                           FieldCase{"blank_at_the_end", "abc ", "abc", "", ""},
                                           FieldCase{"trailing_blank_kept", "1 NAME Jean Pierre ", "1",
                                                     "NAME Jean Pierre ", "NAME"},
                                           FieldCase{"empty", "", "", "", ""}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// Fields count from 1, so 3 is the last of "a b c", while 0 and 4 fall outside and give empty text
// instead of failing.
TEST(Helpers, EmptySeparatorOrFieldZeroGiveEmptyText) {
    EXPECT_EQ(textBefore<char>("abc"sv, ""sv), "");
    EXPECT_EQ(textAfter<char>("abc"sv, ""sv), "");
    EXPECT_EQ(field<char>("a b c"sv, ' ', 0), "");
    EXPECT_EQ(field<char>("a b c"sv, ' ', 3), "c");
    EXPECT_EQ(field<char>("a b c"sv, ' ', 4), "");
    // The cut is at the first separator and drops all of it, leaving later ones in place.
    EXPECT_EQ(textAfter<char>("x--y--z"sv, "--"sv), "y--z");
}

TEST(Helpers, GroupThousandsGroupsByThree) {
    EXPECT_EQ(groupThousands(0, " "), "0");
    EXPECT_EQ(groupThousands(999, " "), "999");
    EXPECT_EQ(groupThousands(1000, " "), "1 000");
    EXPECT_EQ(groupThousands(1234567, " "), "1 234 567");
    // The separator is a string, not a char: this narrow space takes several bytes in UTF-8.
    EXPECT_EQ(groupThousands(1234567, "\u202f"), "1\u202f234\u202f567");
    // The sign stays in front and is not counted among the digits of a group.
    EXPECT_EQ(groupThousands(-1234, "."), "-1.234");
    EXPECT_EQ(groupThousands(12345, ""), "12345");
}

TEST(Helpers, FormatDurationRoundsSecondsDown) {
    EXPECT_EQ(formatDuration(0), "00:00:00 et 0 millisecondes");
    EXPECT_EQ(formatDuration(999), "00:00:00 et 999 millisecondes");
    EXPECT_EQ(formatDuration(1999), "00:00:01 et 999 millisecondes");
    // 83250 ms is 83 s and 250 ms, so 1 min 23 s; the milliseconds are never padded.
    EXPECT_EQ(formatDuration(83250), "00:01:23 et 250 millisecondes");
    EXPECT_EQ(formatDuration(3723004), "01:02:03 et 4 millisecondes");
    // Whole days drop out: one day and one second reads as one second.
    EXPECT_EQ(formatDuration(86400000 + 1000), "00:00:01 et 0 millisecondes");
}

// A duration is read on a 24-hour clock from 00:00:00, two-digit hours included, whatever clock the
// locale shows times of day on; only the separator comes from the locale.
TEST(Helpers, FormatDurationCountsFromZeroWithTheGivenSeparator) {
    EXPECT_EQ(formatDuration(0, ":"), "00:00:00 et 0 millisecondes");
    EXPECT_EQ(formatDuration(13 * 3600000LL + 4, ":"), "13:00:00 et 4 millisecondes");
    EXPECT_EQ(formatDuration(86399999, ":"), "23:59:59 et 999 millisecondes");
    EXPECT_EQ(formatDuration(83250, "."), "00.01.23 et 250 millisecondes");
    // The separator may be longer than one character and stands between hours, minutes and seconds
    // only.
    EXPECT_EQ(formatDuration(3723004, " h "), "01 h 02 h 03 et 4 millisecondes");
}

TEST(Helpers, FileStampIsTwoDigitsEverywhere) {
    std::tm march{};
    // tm_year counts from 1900 and tm_mon from 0, so 124 and 2 mean March 2024, stamped day first
    // as 05-03-24.
    march.tm_year = 124;
    march.tm_mon = 2;
    march.tm_mday = 5;
    march.tm_hour = 14;
    march.tm_min = 7;
    march.tm_sec = 9;
    EXPECT_EQ(fileStamp(march), "_05-03-24_14-07-09");

    std::tm january{};
    january.tm_year = 107;
    january.tm_mday = 1;
    january.tm_hour = 9;
    january.tm_min = 5;
    january.tm_sec = 3;
    EXPECT_EQ(fileStamp(january), "_01-01-07_09-05-03");
}

// Sets the time zone of the C library, or takes it away with nullptr.
void setTimeZone(const char* zone) {
#ifdef _WIN32
    ::_putenv_s("TZ", zone != nullptr ? zone : "");
    ::_tzset();
#else
    // The 1 replaces a value already set; tzset below then makes the C library take up the change.
    if (zone != nullptr) {
        ::setenv("TZ", zone, 1);
    } else {
        ::unsetenv("TZ");
    }
    ::tzset();
#endif
}

TEST(Helpers, FileStampOfAMomentIsInLocalTime) {
    // The same moment seen from two time zones: only the hour moves.
    const char* previous = std::getenv("TZ");
    // Copied now, because changing TZ may invalidate the text getenv returned; afterwards the
    // pointer only tells whether TZ was set.
    const std::string saved = previous != nullptr ? previous : "";
    const auto stampIn = [](const char* zone, std::time_t moment) {
        setTimeZone(zone);
        return fileStamp(moment);
    };
    EXPECT_EQ(stampIn("UTC0", 1709647629), "_05-03-24_14-07-09");
    // In a TZ value the offset is what is added to local time to reach UTC, so CET-1 is one hour
    // ahead and 14 h becomes 15 h.
    EXPECT_EQ(stampIn("CET-1", 1709647629), "_05-03-24_15-07-09");
    EXPECT_EQ(stampIn("UTC0", 1167642303), "_01-01-07_09-05-03");
    // An unset TZ is removed again rather than left empty. The checks above are EXPECT, so a
    // failed one still reaches this line.
    setTimeZone(previous != nullptr ? saved.c_str() : nullptr);
}

TEST(Helpers, ProgramFolderIsTheFolderOfThisProgram) {
    const std::string folder = programFolder();
    // Stops here when empty, since front and back need at least one character.
    ASSERT_FALSE(folder.empty());
#ifdef _WIN32
    EXPECT_EQ(folder.substr(1, 2), ":\\");  // a drive's path, not the current folder
    EXPECT_EQ(folder.back(), '\\');
    EXPECT_TRUE(std::filesystem::exists(platform::pathFromText(folder + "quintolane_core_tests.exe")));
#else
    EXPECT_EQ(folder.front(), '/');
    EXPECT_EQ(folder.back(), '/');
    // The folder ends with a separator, so the name is simply appended; it must match the name the
    // test program is built under.
    EXPECT_TRUE(std::filesystem::exists(folder + "quintolane_core_tests"));
#endif
}

}  // namespace
