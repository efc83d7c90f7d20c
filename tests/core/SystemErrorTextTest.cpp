// The reasons of failures are French whatever the locale the program runs in: the C library's
// French words when a French locale is installed, the program's own otherwise.
#include "core/SystemErrorText.h"

#include <locale.h>
#include <string.h>

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <new>
#include <string>
#include <system_error>

#include "core/QuintolaneError.h"

namespace {

using namespace quintolane;

// What the C library says in English, as it would under LANG=C.
std::string englishText(int error) {
    // A locale object of its own gives the C wording without touching the locale the program runs
    // in, which the other checks depend on.
    const locale_t plain = ::newlocale(LC_ALL_MASK, "C", locale_t{});
    // Copied into a string before the locale is freed, because the text strerror_l points to may
    // not outlive it.
    std::string text = ::strerror_l(error, plain);
    ::freelocale(plain);
    return text;
}

class SystemErrors : public ::testing::TestWithParam<int> {};

TEST_P(SystemErrors, AreGivenInFrench) {
    const int error = GetParam();
    EXPECT_FALSE(ownFrenchErrorText(error).empty());
    const std::string text = systemErrorText(error);
    EXPECT_FALSE(text.empty());
    // Only the difference from English is checked, since the French words may be the C library's
    // or the program's own.
    EXPECT_NE(text, englishText(error));
    EXPECT_NE(fileError("Impossible d'ouvrir le fichier", "arbre.ged", error).what(),
              "Impossible d'ouvrir le fichier « arbre.ged » : " + englishText(error));
}

// Each error's symbol ends its test's name, as in Errors/SystemErrors.AreGivenInFrench/ENOENT.
// Names must be unique, so two symbols with one value cannot both be listed.
INSTANTIATE_TEST_SUITE_P(Errors, SystemErrors,
                         ::testing::Values(ENOENT, EACCES, EPERM, EROFS, ENOSPC, EDQUOT, EISDIR, ENOTDIR, EEXIST, EXDEV,
                                           EIO, ENAMETOOLONG, ELOOP, EMFILE, ENFILE, ENOMEM, EFBIG, ETXTBSY, EBUSY,
                                           EINVAL, EPIPE),
                         [](const auto& rowInfo) { return std::string(strerrorname_np(rowInfo.param)); });

TEST(SystemErrors, WithoutWordsOfTheirOwnAreNamedByNumber) {
    EXPECT_TRUE(ownFrenchErrorText(EHWPOISON).empty());
    const std::string text = systemErrorText(EHWPOISON);
    // Two outcomes pass: the number when no French words are found, or the C library's own words
    // when a French locale supplies them.
    EXPECT_TRUE(text == "erreur système n° " + std::to_string(EHWPOISON) || text != englishText(EHWPOISON)) << text;
}

TEST(ErrorTexts, TellEveryEndOfARunInFrench) {
    EXPECT_EQ(errorText(std::bad_alloc()), "mémoire insuffisante");
    EXPECT_EQ(errorText(QuintolaneError("Le fichier « a » est vide.")), "Le fichier « a » est vide.");
    EXPECT_EQ(errorText(std::system_error(ENOSPC, std::generic_category())), systemErrorText(ENOSPC));
    // A filesystem_error is also a system_error, yet here the path must come before the reason,
    // and the text given to its constructor must not show.
    EXPECT_EQ(errorText(std::filesystem::filesystem_error("ignored", "/tmp/x.ged",
                                                          std::make_error_code(std::errc::permission_denied))),
              "« /tmp/x.ged » : " + systemErrorText(EACCES));
}

}  // namespace
