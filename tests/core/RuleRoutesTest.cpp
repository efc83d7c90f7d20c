// The quick looks that spare most lines the full rule, against the full rule, line by line: the
// tags both read come from one table, and this holds every shortcut to it.
#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "core/RuleTags.h"
#include "tests/core/RuleRoutes.h"

namespace {

using namespace quintolane;

// Levels, separators, tags and rests of lines as the rules read them, the ones they act on and the
// ones that merely look alike.
const std::vector<std::string> kLevels = {"0", "1", "2", "3", "9", "10", "00", "x", "", " 1", "1\t"};
const std::vector<std::string> kSeparators = {" ", "  ", "\t", ""};
const std::vector<std::string> kRests = {
    "",          " Jean /Dupont/", " /Durand/", " Jo/",       " Anne / de la Tour /", " INDI",       " x",
    " NAME /x/", "  GIVN",         " //",       " Jo /NAME/", " /Kovacs/ Adam",       " Zhang /San/"};

std::vector<std::string> tagsToTry() {
    std::vector<std::string> tags = {"INDI", "@I1@", "FAM",   "_AKANAME", "_MARNM_SURN", "GIVNX", "NAM",  "NAMEE",
                                     "DATE", "TRLR", "TRANX", "_TRAN",    "SURNAME",     "",      "NOTE", "_GIVN"};
    for (const RuleTag& tag : kRuleTags) {
        tags.emplace_back(tag.letters.begin(), tag.letters.end());
    }
    return tags;
}

// Every level with every tag and every rest, in an order that opens and closes every kind of
// structure around every kind of line.
std::vector<std::string> everyCombination() {
    std::vector<std::string> lines;
    for (const std::string& tag : tagsToTry()) {
        for (const std::string& level : kLevels) {
            for (const std::string& rest : kRests) {
                lines.push_back(level + " " + tag + rest);
            }
        }
    }
    return lines;
}

// The same pieces joined at random (fixed seed), separators included.
std::vector<std::string> piecedLines(std::size_t count) {
    const std::vector<std::string> tags = tagsToTry();
    std::vector<std::string> lines;
    std::uint32_t seed = 11;
    const auto pick = [&seed](const std::vector<std::string>& from) -> const std::string& {
        seed = seed * 1103515245U + 12345U;
        return from[(seed >> 8) % from.size()];
    };
    for (std::size_t i = 0; i < count; ++i) {
        lines.push_back(pick(kLevels) + pick(kSeparators) + pick(tags) + pick(kRests));
    }
    return lines;
}

struct RoutesCase {
    const char* name;
    std::vector<std::string> lines;
};

class RuleRoutes : public ::testing::TestWithParam<RoutesCase> {};

template <typename CharT>
void expectSameRoutes(const std::vector<std::string>& lines) {
    const auto difference = ruleroutes::firstDifference<CharT>(ruleroutes::widened<CharT>(lines));
    if (difference) {
        ADD_FAILURE() << sizeof(CharT) * 8 << "-bit text, line " << difference->lineIndex << " \""
                      << lines[difference->lineIndex] << "\": " << difference->what;
    }
}

TEST_P(RuleRoutes, QuickLooksAgreeWithTheFullRule) {
    expectSameRoutes<char>(GetParam().lines);
    expectSameRoutes<char16_t>(GetParam().lines);
    expectSameRoutes<SwappedUnit>(GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(NameSwap, RuleRoutes,
                         ::testing::Values(RoutesCase{"every_combination", everyCombination()},
                                           RoutesCase{"pieced_at_random", piecedLines(40000)}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

}  // namespace
