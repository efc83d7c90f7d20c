/*
 * Each row pairs the words of a command line with one flag per word, and the single test compares
 * the whole vector of flags that operandWords returns, so a missing or surplus flag fails as well
 * as a wrong one.
 */
#include "cli/OperandWords.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

struct OperandCase {
    const char* name;
    std::vector<std::string> words;
    // Parallel to words, true where the word is a file name. In "-qo *.ged -nd d* a.ged" both
    // bundles end in a letter that takes a value, so the word after each is false and only a.ged
    // is true.
    std::vector<bool> operands;
};

class OperandWords : public ::testing::TestWithParam<OperandCase> {};

TEST_P(OperandWords, AreTheWordsGetoptLongLeavesAsFileNames) {
    EXPECT_EQ(quintolane::cli::operandWords(GetParam().words), GetParam().operands);
}

INSTANTIATE_TEST_SUITE_P(
    Cli, OperandWords,
    ::testing::Values(
        OperandCase{"names_and_flags", {"-nq", "a*.ged", "--report", "b.ged"}, {false, true, false, true}},
        OperandCase{"value_of_a_short_option", {"-o", "*.ged", "a.ged"}, {false, false, true}},
        OperandCase{"value_after_a_bundle", {"-qo", "*.ged", "-nd", "d*", "a.ged"}, {false, false, false, false, true}},
        OperandCase{"value_glued_to_its_option", {"-o*.ged", "-qd*", "a.ged"}, {false, false, true}},
        OperandCase{"long_option_and_its_prefix",
                    {"--output", "x*", "--output-d", "y*", "a.ged"},
                    {false, false, false, false, true}},
        OperandCase{"long_option_with_its_value", {"--output=x*", "a*"}, {false, true}},
        OperandCase{"standard_input", {"-", "-q"}, {true, false}},
        OperandCase{"everything_after_a_double_dash", {"--", "-o", "*.ged"}, {false, true, true}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
