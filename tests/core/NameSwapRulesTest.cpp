/*
 * Checks how GIVN lines take the surname, and SURN lines the given name, of the name line above
 * them, and what the run reports about it. Rows of input and expected lines go as whole texts
 * through swapNamesInBytes, once as eight-bit text and twice as UTF-16, and two instantiations
 * share these tests. One test drives NameSwapRules line by line, because what it remembers between
 * lines decides later results: a name must come before its pieces, and a GIVN line changes what a
 * later SURN line gets. The report tests hand a RuleReport to the same call and compare its counts
 * and lists with the numbered lines of a small text.
 */
#include "core/NameSwapRules.h"

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "core/NameSwapRun.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;
using swaptest::joinLines;
using swaptest::utf16Bytes;

// One text before and after the swap, as lines without their breaks. The tests add the breaks, LF
// to the input and CR LF to the expected text, so a row must not hold any itself.
struct RulesCase {
    // Becomes the last part of the test's name through the generator at the end of each
    // instantiation, so it must be unique there and made of letters, digits and underscores.
    const char* name;
    // Levels are plain text here, so a row can hold forms that a number would lose. "01" must
    // count as level 1 and so forget the names of a level 1 line, and 123456789012345678901, which
    // is past the range of a 64-bit integer, must still count as deeper than 1.
    std::vector<std::string> input;
    // The whole output, with the lines that must stay as they are, so that a rewrite too many
    // fails the row as surely as a missing one. Blanks count: "2 SURN Marie " ends with the blank
    // that stood before the slash, and "2 GIVN NAME  -Luc" has two blanks in the middle.
    std::vector<std::string> expected;
};

// Has no state of its own and serves to carry the row. Each row runs in both tests below, so a new
// row must hold for eight-bit text and for UTF-16 alike.
class LineRules : public ::testing::TestWithParam<RulesCase> {};

// The tag is looked for in the second field and matched by containment and case: "2 _GIVNX Jean"
// becomes "2 GIVN Dupont", with the tag itself replaced, while "2 givn Jean" stays, and so does a
// NOTE that has GIVN in its value. SURNAME holds both SURN and NAME and is judged as a NAME line
// first. At level 2 under a level 1 name it keeps the names and is then rewritten as a SURN line;
// at level 1 it forgets them, so it stays, and so does the SURN line after it.
TEST_P(LineRules, RewriteOnlyTheGivnAndSurnLines) {
    const RulesCase& row = GetParam();
    // CR LF although the input has LF: the run ends every line that way, even one whose text it
    // does not touch.
    const std::string expected = joinLines(row.expected, "\r\n");
    EXPECT_EQ(swapNamesInBytes(joinLines(row.input, "\n")), expected);
}

// Repeats the rows on 16-bit units, once little-endian with a byte order mark and once big-endian
// without one. The result must keep the width, the byte order and the presence or absence of the
// mark.
TEST_P(LineRules, BehaveTheSameOnUtf16Text) {
    const RulesCase& row = GetParam();
    // Without a mark the encoding has to be told from the first bytes of the text, and rows start
    // in many ways, some with "A NAME" or "10 NAME". The added HEAD line gives them all the same
    // start. It cannot change a result: a level 0 line makes the rules forget names, and none are
    // known yet.
    const std::string source = "0 HEAD\n" + joinLines(row.input, "\n");
    const std::string expected = "0 HEAD\r\n" + joinLines(row.expected, "\r\n");
    // The helper turns each byte into one unit, so the three UTF-8 bytes of a Chinese character in
    // a row become three units, E5, BC and A0. The last is a no-break space in Unicode, yet the
    // rows expect it to survive when a GIVN line trims the given name.
    EXPECT_EQ(swapNamesInBytes(utf16Bytes(source, false, true)), utf16Bytes(expected, false, true));
    EXPECT_EQ(swapNamesInBytes(utf16Bytes(source, true, false)), utf16Bytes(expected, true, false));
}

// The length limit counts the whole line: "1 NAME J/" has nine characters and gives nothing, "1
// NAME A/B" has ten and gives A and B. NAME is cut from a given name in one pass: NANAMEME loses
// its middle and leaves NAME, which is not cut again. A surname that is itself NAME does not
// simply replace the value: with the given name Jean, "2 GIVN Jean-Luc" loses "Jean" and keeps the
// rest, as "2 GIVN NAME  -Luc".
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
        RulesCase{"every_later_givn_and_surn_line_of_the_record_is_rewritten",
                  {"1 NAME Jean /Dupont/", "2 GIVN x", "2 SURN y", "1 SEX M", "2 GIVN z", "3 SURN w"},
                  {"1 NAME Jean /Dupont/", "2 GIVN Dupont", "2 SURN Jean", "1 SEX M", "2 GIVN Dupont", "3 SURN Jean"}},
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
        RulesCase{"names_left_out_of_the_given_name_wherever_they_fall",
                  {"1 NAME NAME Jo NANAMEME Luc NAMEs /Petit/", "2 SURN x", "2 GIVN y", "2 SURN z",
                   "1 NAME Jo NAME\t/Petit/", "2 SURN x", "2 GIVN y", "2 SURN z"},
                  {"1 NAME NAME Jo NANAMEME Luc NAMEs /Petit/", "2 SURN Jo NAME Luc s ", "2 GIVN Petit",
                   "2 SURN Jo NAME Luc s", "1 NAME Jo NAME\t/Petit/", "2 SURN Jo \t", "2 GIVN Petit", "2 SURN Jo"}},
        RulesCase{"surname_name_edits_givn_lines_of_every_shape",
                  {"1 NAME NAME Ann NAME\t/NAME/", "2 SURN x", "2 GIVN Annette", "2 _GIVNX Jean", "2 ab_GIVN Jean",
                   "2 ab_GIVN", "xGIVNx GIVN abc", "GIVN GIVN"},
                  {"1 NAME NAME Ann NAME\t/NAME/", "2 SURN Ann \t", "2 GIVN NAME  ette", "2 GIVN NAME _ean",
                   "2 GIVN NAME aJean", "2 GIVN NAME a", "xx GIVN ", " GIVN GIVN NAME"}},
        RulesCase{"tags_match_by_containment_and_case",
                  {"1 NAME Jean /Dupont/", "2 _GIVNX Jean", "2 givn Jean", "1 NOTE a GIVN and a SURN", "2 _SURNX x"},
                  {"1 NAME Jean /Dupont/", "2 GIVN Dupont", "2 givn Jean", "1 NOTE a GIVN and a SURN", "2 SURN Jean"}},
        RulesCase{"a_surn_tag_that_also_holds_name_is_a_name_line_first",
                  {"1 NAME Jean /Dupont/", "2 SURNAME x", "1 SURNAME y", "2 SURN z"},
                  {"1 NAME Jean /Dupont/", "2 SURN Jean ", "1 SURNAME y", "2 SURN z"}},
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

// Names belong to their record, a NAME line that is not used forgets them only when it does not
// lie deeper than the one that gave them, and translated names serve the pieces under them.
INSTANTIATE_TEST_SUITE_P(
    Records, LineRules,
    ::testing::Values(
        RulesCase{"names_do_not_cross_into_the_next_record",
                  {"0 @I1@ INDI", "1 NAME Jean /Dupont/", "0 @I2@ INDI", "1 SEX M", "2 GIVN x", "2 SURN y",
                   "0 @F1@ FAM", "1 _GIVNX z"},
                  {"0 @I1@ INDI", "1 NAME Jean /Dupont/", "0 @I2@ INDI", "1 SEX M", "2 GIVN x", "2 SURN y",
                   "0 @F1@ FAM", "1 _GIVNX z"}},
        RulesCase{"a_level_0_name_line_forgets_first_then_gives_its_names",
                  {"1 NAME Jean /Dupont/", "0 NAME Luc /Petit/", "1 GIVN x", "0 NAME /Durand/", "1 SURN y"},
                  {"1 NAME Jean /Dupont/", "0 NAME Luc /Petit/", "1 GIVN Petit", "0 NAME /Durand/", "1 SURN y"}},
        RulesCase{"a_deeper_name_extension_between_the_pieces_keeps_the_names",
                  {"0 @I1@ INDI", "1 NAME Hans Peter /Mueller/", "2 GIVN Hans Peter", "2 _RUFNAME Peter",
                   "2 SURN Mueller", "2 _AKANAME /x/", "3 GIVN y"},
                  {"0 @I1@ INDI", "1 NAME Hans Peter /Mueller/", "2 GIVN Mueller", "2 _RUFNAME Peter",
                   "2 SURN Hans Peter", "2 _AKANAME /x/", "3 GIVN Mueller"}},
        RulesCase{"a_deeper_misplaced_or_single_piece_name_line_keeps_the_names",
                  {"1 NAME Jean /Dupont/", "2  NAME Eve /Dor/", "2 GIVN x", "3 _AKANAME Jo/", "3 SURN y"},
                  {"1 NAME Jean /Dupont/", "2  NAME Eve /Dor/", "2 GIVN Dupont", "3 _AKANAME Jo/", "3 SURN Jean"}},
        RulesCase{"an_unused_name_line_as_high_or_higher_forgets_the_names",
                  {"2 NAME Jean /Dupont/", "2 _AKANAME Jo", "3 GIVN x", "2 NAME Luc /Petit/", "1 NAME Jo", "3 SURN y"},
                  {"2 NAME Jean /Dupont/", "2 _AKANAME Jo", "3 GIVN x", "2 NAME Luc /Petit/", "1 NAME Jo", "3 SURN y"}},
        RulesCase{
            "an_unused_name_line_without_a_numeric_level_forgets_the_names",
            {"1 NAME Jean /Dupont/", "2x _RUFNAME Jo", "2 GIVN x", "1 NAME Luc /Petit/", "1\tNAME Jo", "2 SURN y"},
            {"1 NAME Jean /Dupont/", "2x _RUFNAME Jo", "2 GIVN x", "1 NAME Luc /Petit/", "1\tNAME Jo", "2 SURN y"}},
        RulesCase{"names_of_a_line_without_a_numeric_level_give_no_level_to_stay_under",
                  {"A NAME Jean /Dupont/", "2 GIVN x", "3 _RUFNAME Jo", "3 SURN y"},
                  {"A NAME Jean /Dupont/", "2 GIVN Dupont", "3 _RUFNAME Jo", "3 SURN y"}},
        RulesCase{
            "levels_compare_as_numbers_of_any_length",
            {"10 NAME Jean /Dupont/", "9 _RUFNAME Jo", "11 GIVN x", "1 NAME Luc /Petit/", "01 _RUFNAME Lu", "2 GIVN y",
             "1 NAME Eve /Dor/", "123456789012345678901 _RUFNAME E", "2 SURN z", "00 @I1@ INDI", "1 SURN w"},
            {"10 NAME Jean /Dupont/", "9 _RUFNAME Jo", "11 GIVN x", "1 NAME Luc /Petit/", "01 _RUFNAME Lu", "2 GIVN y",
             "1 NAME Eve /Dor/", "123456789012345678901 _RUFNAME E", "2 SURN Eve ", "00 @I1@ INDI", "1 SURN w"}},
        RulesCase{"a_translated_name_gives_its_own_pieces_and_leaves_the_main_names",
                  {"1 NAME Zhang /San/", "2 GIVN Zhang", "2 TRAN \xE5\xBC\xA0 /\xE4\xB8\x89/", "3 GIVN x", "3 SURN y",
                   "2 SURN San"},
                  {"1 NAME Zhang /San/", "2 GIVN San", "2 TRAN \xE5\xBC\xA0 /\xE4\xB8\x89/", "3 GIVN \xE4\xB8\x89",
                   "3 SURN \xE5\xBC\xA0", "2 SURN Zhang"}},
        RulesCase{"romanised_and_phonetic_names_trimmed_on_the_left_then_by_the_givn_rule",
                  {"1 NAME Taro /Yamada/", "2 ROMN  Tarou  /Yamada/", "3 SURN x", "3 GIVN y", "3 SURN z",
                   "2 FONE ta ro /ya ma da/ Jr", "3 _GIVNX w"},
                  {"1 NAME Taro /Yamada/", "2 ROMN  Tarou  /Yamada/", "3 SURN Tarou  ", "3 GIVN Yamada", "3 SURN Tarou",
                   "2 FONE ta ro /ya ma da/ Jr", "3 GIVN ya ma da"}},
        RulesCase{"a_translated_name_without_names_leaves_its_pieces_alone",
                  {"1 NAME Jean /Dupont/", "2 TRAN Jean", "3 GIVN a", "2 FONE /Dupont/", "3 SURN b", "2 ROMN Jo //",
                   "3 GIVN c", "2 TRAN Jo/", "3 SURN d", "2 TRAN", "3 GIVN e", "2 GIVN f"},
                  {"1 NAME Jean /Dupont/", "2 TRAN Jean", "3 GIVN a", "2 FONE /Dupont/", "3 SURN b", "2 ROMN Jo //",
                   "3 GIVN c", "2 TRAN Jo/", "3 SURN d", "2 TRAN", "3 GIVN e", "2 GIVN Dupont"}},
        RulesCase{"a_translated_surname_name_rebuilds_the_givn_line",
                  {"1 NAME Jean /Dupont/", "2 TRAN Jean /NAME/", "3 GIVN Jean-Luc", "3 SURN NAME"},
                  {"1 NAME Jean /Dupont/", "2 TRAN Jean /NAME/", "3 GIVN NAME  -Luc", "3 SURN Jean"}},
        RulesCase{"a_translated_name_ends_at_its_level_or_at_a_level_that_is_not_a_number",
                  {"1 NAME Jean /Dupont/", "2 TRAN Iohannes /Dupontius/", "3 GIVN a", "2 GIVN b",
                   "2 TRAN Iohannes /Dupontius/", "x NOTE", "3 GIVN c", "2 ROMN A /B/", "3 TRAN C /D/", "4 GIVN d",
                   "3 GIVN e", "1 SURN f"},
                  {"1 NAME Jean /Dupont/", "2 TRAN Iohannes /Dupontius/", "3 GIVN Dupontius", "2 GIVN Dupont",
                   "2 TRAN Iohannes /Dupontius/", "x NOTE", "3 GIVN Dupont", "2 ROMN A /B/", "3 TRAN C /D/", "4 GIVN D",
                   "3 GIVN B", "1 SURN Jean"}},
        RulesCase{"tags_must_be_exactly_tran_romn_or_fone_at_a_level_of_one_or_more",
                  {"1 NAME Jean /Dupont/", "2 _TRAN A /B/", "3 GIVN a", "2 tran A /B/", "3 SURN b", "0 TRAN A /B/",
                   "1 NAME Luc /Petit/", "2 GIVN c"},
                  {"1 NAME Jean /Dupont/", "2 _TRAN A /B/", "3 GIVN Dupont", "2 tran A /B/", "3 SURN Jean",
                   "0 TRAN A /B/", "1 NAME Luc /Petit/", "2 GIVN Petit"}},
        RulesCase{"a_usable_name_line_under_a_translated_name_changes_the_main_names",
                  {"1 NAME Jean /Dupont/", "2 TRAN A /B/", "3 NAME Luc /Petit/", "4 GIVN a", "2 SURN b"},
                  {"1 NAME Jean /Dupont/", "2 TRAN A /B/", "3 NAME Luc /Petit/", "4 GIVN B", "2 SURN Luc "}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// Uses the rules without a run around them, since the text that comes out shows the remembered
// given name only when a SURN line follows.
TEST(LineRulesState, GivnTrimsTheRememberedGivenNameForGood) {
    NameSwapRules<char> rules;
    (void)rules.apply("1 NAME Jean Pierre  /Dupont/");
    // The given name runs up to the first slash, and both blanks before it are still there,
    // because reading the NAME line does not trim on the right. A SURN line at this point would
    // get them too.
    EXPECT_EQ(rules.rememberedGivenName(), "Jean Pierre  ");
    EXPECT_EQ(rules.rememberedSurname(), "Dupont");
    // This one call both builds the new line and trims what is remembered. Its old value "x" plays
    // no part in either.
    const LineEffects effects = rules.apply("2 GIVN x");
    EXPECT_TRUE(effects.givnRewritten);
    // Read before another line is applied, as it tells of the line just given to the rules.
    EXPECT_EQ(rules.rewrittenLine().joined(), "2 GIVN Dupont");
    // The two blanks are gone from the state itself, not just from a copy, so SURN lines that
    // follow get "Jean Pierre". This is why the order of GIVN and SURN under a name shows in the
    // output.
    EXPECT_EQ(rules.rememberedGivenName(), "Jean Pierre");
}

// One used name with its two pieces, then name lines that each fail in some way. The tenth line
// has NAME in its value and not in its tag, so it must be missing from both the count and the
// list.
TEST(LineRulesReport, NamesEveryNameLineThatWasNotUsedAndWhy) {
    RuleReport report;
    (void)swapNamesInBytes(
        joinLines({"1 NAME Jean /Dupont/", "2 GIVN Jean", "2 SURN Dupont", "1 NAME /Durand/", "1 NAME Jean //",
                   "1 NAME J/", "1  NAME Jean /Leduc/", "1 NAME Jean Dupont", "1 NAME Jo/", "1 NOTE NAME of a place",
                   "1 NAME /Kovacs/ Adam", "1 NAME /Kovacs/ "},
                  "\n"),
        &report, PassOptions{.listLines = true});
    EXPECT_EQ(report.nameLinesUsed, 1U);
    EXPECT_EQ(report.givnRewritten, 1U);
    EXPECT_EQ(report.surnRewritten, 1U);
    EXPECT_EQ(report.unusedNameLineCount, 8U);
    const std::vector<std::pair<std::uint64_t, NameLineVerdict>> expected = {
        {4, NameLineVerdict::NoGivenName},       {5, NameLineVerdict::EmptySurname}, {6, NameLineVerdict::TooShort},
        {7, NameLineVerdict::TagNotSecondField}, {8, NameLineVerdict::NoSlash},      {9, NameLineVerdict::SinglePiece},
        {11, NameLineVerdict::SurnameFirst},     {12, NameLineVerdict::NoGivenName}};
    // Must stop the test on a mismatch, since the loop below indexes the report's list by the size
    // of the expected one.
    ASSERT_EQ(report.unusedNameLines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report.unusedNameLines[i].lineNumber, expected[i].first) << i;
        EXPECT_EQ(report.unusedNameLines[i].reason, expected[i].second) << i;
    }
    EXPECT_EQ(report.unusedNameLines[0].text, "1 NAME /Durand/");
}

// What a report tells apart: names of persons from the other NAME lines, translated names (but not
// the translations of notes), and, when asked, every rewritten line.
TEST(LineRulesReport, SortsNameLinesByRecordAndCountsTranslatedNames) {
    RuleReport report;
    // Both lists are compared below. Without listChanges the rewritten lines would be counted but
    // not kept, and the size check near the end would fail.
    const PassOptions listing{.listLines = true, .listChanges = true};
    (void)swapNamesInBytes(joinLines({"0 HEAD",                       // 1
                                      "1 SOUR X",                     // 2
                                      "2 NAME Family Tree Program",   // 3: the program's name
                                      "0 @I1@ INDI",                  // 4
                                      "1 NAME Jean /Dupont/",         // 5
                                      "2 GIVN Jean",                  // 6
                                      "2 TRAN Iohannes /Dupontius/",  // 7: gives names
                                      "3 SURN Dupontius",             // 8
                                      "2 ROMN Jean",                  // 9: gives none
                                      "1 NAME /Kovacs/ Adam",         // 10: a person's
                                      "0 @N1@ NOTE Sa fiche",         // 11
                                      "1 TRAN Her record",            // 12: a note's translation
                                      "0 @U1@ SUBM",                  // 13
                                      "1 NAME M M Wardle",            // 14: a submitter's
                                      "0 INDI",                       // 15
                                      "1 NAME Jo/",                   // 16: a person's
                                      "0 TRLR"},
                                     "\n"),
                           &report, listing);
    EXPECT_EQ(report.translatedNamesUsed, 1U);
    EXPECT_EQ(report.translatedNamesUnused, 1U);
    const std::vector<std::tuple<std::uint64_t, NameLineVerdict, bool>> expected = {
        {3, NameLineVerdict::NoSlash, false},
        {10, NameLineVerdict::SurnameFirst, true},
        {14, NameLineVerdict::NoSlash, false},
        {16, NameLineVerdict::SinglePiece, true}};
    ASSERT_EQ(report.unusedNameLines.size(), expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report.unusedNameLines[i].lineNumber, std::get<0>(expected[i])) << i;
        EXPECT_EQ(report.unusedNameLines[i].reason, std::get<1>(expected[i])) << i;
        EXPECT_EQ(report.unusedNameLines[i].inPersonRecord, std::get<2>(expected[i])) << i;
    }
    ASSERT_EQ(report.rewrittenLines.size(), 2U);
    EXPECT_EQ(report.rewrittenLines[0].lineNumber, 6U);
    EXPECT_EQ(report.rewrittenLines[0].before, "2 GIVN Jean");
    EXPECT_EQ(report.rewrittenLines[0].after, "2 GIVN Dupont");
    EXPECT_EQ(report.rewrittenLines[1].lineNumber, 8U);
    // Keeps the blank before the slash, because no GIVN line stands between the translated name
    // and this line to trim it.
    EXPECT_EQ(report.rewrittenLines[1].after, "3 SURN Iohannes ");
}

// The report counts and lists from the verdicts the rules act on: a call name or another NAME
// line that lies under the name whose names it keeps is a part of that name, neither a NAME line
// that gave no names nor the end of the name's structure, so the translated name under it counts.
TEST(LineRulesReport, TellsWhatTheRulesDid) {
    RuleReport report;
    const PassOptions listing{.listLines = true, .listChanges = true};
    (void)swapNamesInBytes(joinLines({"0 @I1@ INDI",                         // 1
                                      "1 NAME Jean /Dupont/",                // 2
                                      "2 GIVN",                              // 3
                                      "2 _RUFNAME Jeannot",                  // 4: a call name, part of the name
                                      "2 SURN",                              // 5
                                      "2 TRAN \xE5\xBC\xA0 /\xE4\xB8\x89/",  // 6: gives names
                                      "3 GIVN",                              // 7
                                      "3 SURN",                              // 8
                                      "2  NAME Eve /Dor/",                   // 9: misplaced, deeper: part of it
                                      "3 _AKANAME Jo/",                      // 10: a single piece, deeper
                                      "2 _AKANAME Luc /Petit/",              // 11: deeper and used
                                      "2 _RUFNAME Lulu",                     // 12: as deep as the one used
                                      "0 @I2@ INDI",                         // 13
                                      "1 NAME /Durand/",                     // 14
                                      "0 TRLR"},
                                     "\n"),
                           &report, listing);
    EXPECT_EQ(report.nameLinesUsed, 2U);
    EXPECT_EQ(report.translatedNamesUsed, 1U);
    EXPECT_EQ(report.translatedNamesUnused, 0U);
    EXPECT_EQ(report.givnRewritten, 2U);
    EXPECT_EQ(report.surnRewritten, 2U);
    const std::vector<std::pair<std::uint64_t, NameLineVerdict>> expected = {{12, NameLineVerdict::NoSlash},
                                                                             {14, NameLineVerdict::NoGivenName}};
    ASSERT_EQ(report.unusedNameLines.size(), expected.size());
    EXPECT_EQ(report.unusedNameLineCount, expected.size());
    for (std::size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(report.unusedNameLines[i].lineNumber, expected[i].first) << i;
        EXPECT_EQ(report.unusedNameLines[i].reason, expected[i].second) << i;
    }
    // What the changes show of the translated name, the report counts.
    ASSERT_EQ(report.rewrittenLines.size(), 4U);
    EXPECT_EQ(report.rewrittenLines[2].after, "3 GIVN \xE4\xB8\x89");
    // No blank at the end: the GIVN line just before has trimmed the translated given name, as it
    // does for a main one.
    EXPECT_EQ(report.rewrittenLines[3].after, "3 SURN \xE5\xBC\xA0");
}

// Runs the same text twice, with and without listChanges, to show that counting does not depend on
// listing.
TEST(LineRulesReport, ListsChangesOnlyWhenAskedAndInUtf8For16BitText) {
    // E9 is é as a single byte, which the helper widens to the unit 00E9. The blank after it also
    // ends the hex escape, which would otherwise take in any hex digit that followed.
    const std::string text = "1 NAME Andr\xE9 /Dupont/\n2 SURN x\n";
    RuleReport counted;
    (void)swapNamesInBytes(utf16Bytes(text, true, true), &counted);
    EXPECT_EQ(counted.surnRewritten, 1U);
    // The rewrite is known to have happened from the count above, so an empty list here means that
    // it was not asked for.
    EXPECT_TRUE(counted.rewrittenLines.empty());

    // A fresh report, so that what it lists can come from the second run alone.
    RuleReport listed;
    (void)swapNamesInBytes(utf16Bytes(text, true, true), &listed, PassOptions{.listChanges = true});
    ASSERT_EQ(listed.rewrittenLines.size(), 1U);
    EXPECT_EQ(listed.rewrittenLines[0].before, "2 SURN x");
    // The unit 00E9 comes back as the two UTF-8 bytes C3 A9, though the text itself is big-endian
    // UTF-16. The blank at the end is the one before the slash, as no GIVN line came first.
    EXPECT_EQ(listed.rewrittenLines[0].after, "2 SURN Andr\xC3\xA9 ");
}

}  // namespace
