#include "core/NameSwapRules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/NameSwapRun.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;
using swaptest::joinLines;
using swaptest::utf16Bytes;

struct RulesCase {
    const char* name;
    std::vector<std::string> input;
    std::vector<std::string> expected;
};

class LineRules : public ::testing::TestWithParam<RulesCase> {};

TEST_P(LineRules, RewriteOnlyTheGivnAndSurnLines) {
    const RulesCase& row = GetParam();
    const std::string expected = joinLines(row.expected, "\r\n");
    EXPECT_EQ(swapNamesInBytes(joinLines(row.input, "\n")), expected);
}

TEST_P(LineRules, BehaveTheSameOnUtf16Text) {
    const RulesCase& row = GetParam();
    const std::string source = "0 HEAD\n" + joinLines(row.input, "\n");
    const std::string expected = "0 HEAD\r\n" + joinLines(row.expected, "\r\n");
    EXPECT_EQ(swapNamesInBytes(utf16Bytes(source, false, true)), utf16Bytes(expected, false, true));
    EXPECT_EQ(swapNamesInBytes(utf16Bytes(source, true, false)), utf16Bytes(expected, true, false));
}

INSTANTIATE_TEST_SUITE_P(
    NameSwap, LineRules,
    ::testing::Values(
        RulesCase{"worked_example",
                  {"1 NAME Jean Pierre /Dupont/", "2 GIVN Jean Pierre", "2 SURN Dupont", "1 SEX M",
                   "1 NAME Marie /Martin/", "2 SURN Martin", "2 GIVN Marie", "1 SEX F", "1 NAME Anne / de la Tour /",
                   "3 GIVN Anne", "3 SURN de la Tour"},
                  {"1 NAME Jean Pierre /Dupont/", "2 GIVN Dupont", "2 SURN Jean Pierre", "1 SEX M",
                   "1 NAME Marie /Martin/", "2 SURN Marie ", "2 GIVN Martin", "1 SEX F", "1 NAME Anne / de la Tour /",
                   "3 GIVN  de la Tour ", "3 SURN Anne"}},
        RulesCase{"givn_and_surn_before_any_name_line_stay",
                  {"2 GIVN Jean", "2 SURN Dupont"},
                  {"2 GIVN Jean", "2 SURN Dupont"}},
        RulesCase{
            "every_later_givn_and_surn_line_is_rewritten",
            {"1 NAME Jean /Dupont/", "2 GIVN x", "2 SURN y", "0 @F1@ FAM", "2 GIVN z", "2 SURN w"},
            {"1 NAME Jean /Dupont/", "2 GIVN Dupont", "2 SURN Jean", "0 @F1@ FAM", "2 GIVN Dupont", "2 SURN Jean"}},
        RulesCase{"no_given_name_forgets_the_previous_person",
                  {"1 NAME Marie /Martin/", "1 NAME /Durand/", "2 GIVN x", "2 SURN Durand"},
                  {"1 NAME Marie /Martin/", "1 NAME /Durand/", "2 GIVN x", "2 SURN Durand"}},
        RulesCase{"empty_surname_forgets_the_previous_person",
                  {"1 NAME Marie /Martin/", "1 NAME Jean //", "2 GIVN Jean", "2 SURN x"},
                  {"1 NAME Marie /Martin/", "1 NAME Jean //", "2 GIVN Jean", "2 SURN x"}},
        RulesCase{"nine_characters_is_too_short", {"1 NAME J/", "2 GIVN J"}, {"1 NAME J/", "2 GIVN J"}},
        RulesCase{
            "ten_characters_is_enough", {"1 NAME A/B", "2 GIVN x", "2 SURN y"}, {"1 NAME A/B", "2 GIVN B", "2 SURN A"}},
        RulesCase{"no_slash_forgets_the_previous_person",
                  {"1 NAME Marie /Martin/", "1 NAME Jean Dupont", "2 SURN Dupont"},
                  {"1 NAME Marie /Martin/", "1 NAME Jean Dupont", "2 SURN Dupont"}},
        RulesCase{
            "only_slash_at_the_end_is_skipped_not_fatal",
            {"1 NAME Marie /Martin/", "1 NAME Jo/", "2 GIVN Jo", "2 SURN x", "1 NAME Luc /Petit/", "2 GIVN Luc"},
            {"1 NAME Marie /Martin/", "1 NAME Jo/", "2 GIVN Jo", "2 SURN x", "1 NAME Luc /Petit/", "2 GIVN Petit"}},
        RulesCase{"indented_name_line_forgets_the_previous_person",
                  {"1 NAME Marie /Martin/", " 1 NAME Jean /Durand/", "2 GIVN Jean"},
                  {"1 NAME Marie /Martin/", " 1 NAME Jean /Durand/", "2 GIVN Jean"}},
        RulesCase{"missing_closing_slash_still_gives_the_surname",
                  {"1 NAME Jean /Dupont", "2 GIVN Jean"},
                  {"1 NAME Jean /Dupont", "2 GIVN Dupont"}},
        RulesCase{"more_than_two_slashes_take_the_first_surname",
                  {"1 NAME Jean /Du/pont/", "2 GIVN Jean", "1 NAME Jean /Dupont/ Jr", "2 SURN x"},
                  {"1 NAME Jean /Du/pont/", "2 GIVN Du", "1 NAME Jean /Dupont/ Jr", "2 SURN Jean "}},
        RulesCase{"every_name_inside_the_given_name_is_removed",
                  {"1 NAME NAMELESS Jo /Petit/", "2 SURN x", "2 GIVN y", "2 SURN z"},
                  {"1 NAME NAMELESS Jo /Petit/", "2 SURN LESS Jo ", "2 GIVN Petit", "2 SURN LESS Jo"}},
        RulesCase{"tags_match_by_containment_and_case",
                  {"1 NAME Jean /Dupont/", "2 _GIVNX Jean", "2 givn Jean", "1 NOTE a GIVN and a SURN", "2 _SURNX x"},
                  {"1 NAME Jean /Dupont/", "2 GIVN Dupont", "2 givn Jean", "1 NOTE a GIVN and a SURN", "2 SURN Jean"}},
        RulesCase{"a_surn_tag_that_also_holds_name_is_a_name_line_first",
                  {"1 NAME Jean /Dupont/", "2 SURNAME x"},
                  {"1 NAME Jean /Dupont/", "2 SURNAME x"}},
        RulesCase{"irregular_layout_is_not_rewritten",
                  {"1 NAME Jean /Dupont/", " 2 GIVN Jean", "2  GIVN Jean", "2\tGIVN Jean", "GIVN"},
                  {"1 NAME Jean /Dupont/", " 2 GIVN Jean", "2  GIVN Jean", "2\tGIVN Jean", "GIVN"}},
        RulesCase{"givn_without_a_value_gets_one",
                  {"1 NAME Jean /Dupont/", "2 GIVN"},
                  {"1 NAME Jean /Dupont/", "2 GIVN Dupont"}},
        RulesCase{"surname_name_rebuilds_the_givn_line",
                  {"1 NAME Jean /NAME/", "2 GIVN Jean", "2 SURN NAME", "2 GIVN Jean-Luc"},
                  {"1 NAME Jean /NAME/", "2 GIVN NAME  ", "2 SURN Jean", "2 GIVN NAME  -Luc"}},
        RulesCase{"name_lines_are_never_changed_and_a_lone_trailer_passes",
                  {"0 @I1@ INDI", "1 NAME Jean /Dupont/", "0 TRLR"},
                  {"0 @I1@ INDI", "1 NAME Jean /Dupont/", "0 TRLR"}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(LineRulesState, GivnTrimsTheRememberedGivenNameForGood) {
    NameSwapRules<char> rules;
    (void)rules.apply("1 NAME Jean Pierre  /Dupont/");
    EXPECT_EQ(rules.rememberedGivenName(), "Jean Pierre  ");
    EXPECT_EQ(rules.rememberedSurname(), "Dupont");
    const LineEffects effects = rules.apply("2 GIVN x");
    EXPECT_TRUE(effects.givnRewritten);
    EXPECT_EQ(rules.rewrittenLine(), "2 GIVN Dupont");
    EXPECT_EQ(rules.rememberedGivenName(), "Jean Pierre");
}

TEST(LineRulesReport, NamesEveryNameLineThatWasNotUsedAndWhy) {
    RuleReport report;
    (void)swapNamesInBytes(
        joinLines({"1 NAME Jean /Dupont/", "2 GIVN Jean", "2 SURN Dupont", "1 NAME /Durand/", "1 NAME Jean //",
                   "1 NAME J/", "1  NAME Jean /Leduc/", "1 NAME Jean Dupont", "1 NAME Jo/", "1 NOTE NAME of a place"},
                  "\n"),
        &report, PassOptions{.listLines = true});
    EXPECT_EQ(report.nameLinesUsed, 1U);
    EXPECT_EQ(report.givnRewritten, 1U);
    EXPECT_EQ(report.surnRewritten, 1U);
    EXPECT_EQ(report.unusedNameLineCount, 6U);
    const std::vector<std::pair<std::uint64_t, NameLineVerdict>> expected = {
        {4, NameLineVerdict::NoGivenName},       {5, NameLineVerdict::EmptySurname}, {6, NameLineVerdict::TooShort},
        {7, NameLineVerdict::TagNotSecondField}, {8, NameLineVerdict::NoSlash},      {9, NameLineVerdict::SinglePiece}};
    ASSERT_EQ(report.unusedNameLines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report.unusedNameLines[i].lineNumber, expected[i].first) << i;
        EXPECT_EQ(report.unusedNameLines[i].reason, expected[i].second) << i;
    }
    EXPECT_EQ(report.unusedNameLines[0].text, "1 NAME /Durand/");
}

}  // namespace
