// The reasons the system gives for a failure, as the messages carry them: the system's own words
// (on Windows in the user's language, from FormatMessageW), whole, on one line.
#include "core/platform/SystemError.h"

#include <gtest/gtest.h>

#include <string>

#include "core/platform/FileAccess.h"
#include "tests/core/FileTestSupport.h"

namespace {

using namespace quintolane;

TEST(SystemErrors, AMissingFileIsToldInTheSystemsWordsOnOneLine) {
    const filetest::TemporaryFolder folder;
    EXPECT_LT(platform::openForReading(folder.path() / "absent.ged"), 0);
    const platform::SystemError error = platform::lastSystemError();
    EXPECT_TRUE(platform::isNothingThere(error));
    const std::string text = platform::systemErrorText(error);
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.find_first_of("\r\n"), std::string::npos) << text;
    EXPECT_NE(text.back(), '.') << text;  // the message that carries it goes on after it
}

#ifdef _WIN32
TEST(SystemErrors, ACodeTheSystemHasNoWordsForIsToldByItsNumber) {
    EXPECT_EQ(platform::systemErrorText({platform::SystemError::Domain::Windows, 0x2FFFFFFF}),
              "erreur système n° 805306367");
}
#endif

}  // namespace
