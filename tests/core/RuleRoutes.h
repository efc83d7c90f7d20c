#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/NameSwapRules.h"

// The two routes a line may take through the rules: the pass's, which leaves most lines alone
// without asking the rules (NameSwapRules::leavesAloneNow) and lets apply() take its quick look at
// the others, and the full rule with neither (applyWithoutShortcuts). Line by line, both must give
// the same effects, the same new text and the same remembered state. Shared by the tests and the
// fuzzer.
namespace ruleroutes {

struct Difference {
    std::size_t lineIndex = 0;
    std::string what;
};

// The first line at which the two routes part, if any. The rules keep views of the lines, which
// must stay where they are until the comparison is over.
template <typename CharT>
[[nodiscard]] std::optional<Difference> firstDifference(const std::vector<quintolane::Text<CharT>>& lines) {
    using namespace quintolane;
    NameSwapRules<CharT> quick;
    NameSwapRules<CharT> full;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const TextView<CharT> line(lines[i]);
        const LineEffects a = quick.leavesAloneNow(line) ? LineEffects{} : quick.apply(line);
        const LineEffects b = full.applyWithoutShortcuts(line);
        const auto differ = [i](const char* what) { return Difference{i, what}; };
        if (a.rewritten != b.rewritten || a.givnRewritten != b.givnRewritten || a.surnRewritten != b.surnRewritten) {
            return differ("rewritten or not");
        }
        if (a.nameLine != b.nameLine) {
            return differ("verdict on a NAME line");
        }
        if (a.translatedName != b.translatedName) {
            return differ("translated name");
        }
        if (a.rewritten && quick.rewrittenLine().joined() != full.rewrittenLine().joined()) {
            return differ("new text");
        }
        if (quick.rememberedGivenName() != full.rememberedGivenName() ||
            quick.rememberedSurname() != full.rememberedSurname()) {
            return differ("remembered names");
        }
        if (quick.inPersonRecord() != full.inPersonRecord() || quick.holdsNoStructure() != full.holdsNoStructure() ||
            quick.holdsNothing() != full.holdsNothing()) {
            return differ("record or structure held");
        }
    }
    return std::nullopt;
}

// 8-bit lines widened unit for unit to another code-unit type.
template <typename CharT>
[[nodiscard]] std::vector<quintolane::Text<CharT>> widened(const std::vector<std::string>& lines) {
    std::vector<quintolane::Text<CharT>> wide;
    wide.reserve(lines.size());
    for (const std::string& line : lines) {
        quintolane::Text<CharT>& units = wide.emplace_back();
        for (const char byte : line) {
            units.push_back(CharT(static_cast<char16_t>(static_cast<unsigned char>(byte))));
        }
    }
    return wide;
}

}  // namespace ruleroutes
