#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <utility>

#include "core/CodeUnitText.h"
#include "core/UnitWords.h"

// The tags the name-swap rules act on, and what each one means to them. The full rule and every
// quick look at a line that spares it read them from this one table, so that a tag is added or
// changed in one place.
namespace quintolane {

enum class TagRole : std::uint8_t {
    Name,         // NAME: a personal name, whose pieces give the remembered names
    GivenName,    // GIVN: receives the surname
    Surname,      // SURN: receives the given name
    Translation,  // a translated, romanised or phonetic form of a name, with names of its own
};

struct RuleTag {
    std::array<char, 4> letters;
    TagRole role;
};

inline constexpr std::array<RuleTag, 6> kRuleTags{{
    {{'N', 'A', 'M', 'E'}, TagRole::Name},
    {{'G', 'I', 'V', 'N'}, TagRole::GivenName},
    {{'S', 'U', 'R', 'N'}, TagRole::Surname},
    {{'T', 'R', 'A', 'N'}, TagRole::Translation},
    {{'R', 'O', 'M', 'N'}, TagRole::Translation},
    {{'F', 'O', 'N', 'E'}, TagRole::Translation},
}};

// Whether a role's tag also counts inside a longer tag ("_AKANAME", "_MARNM_SURN"), or only as the
// whole tag.
[[nodiscard]] constexpr bool countsInsideTags(TagRole role) noexcept {
    return role != TagRole::Translation;
}

// The roles found in one tag, a bit each.
class TagRoles {
public:
    constexpr void add(TagRole role) noexcept { m_bits = static_cast<std::uint8_t>(m_bits | bit(role)); }
    [[nodiscard]] constexpr bool has(TagRole role) const noexcept { return (m_bits & bit(role)) != 0; }
    [[nodiscard]] constexpr bool empty() const noexcept { return m_bits == 0; }

private:
    static constexpr std::uint8_t bit(TagRole role) noexcept {
        return static_cast<std::uint8_t>(1U << static_cast<unsigned>(role));
    }
    std::uint8_t m_bits = 0;
};

// The table in code units of one width, for the rules of that width.
template <typename CharT>
class RuleTagUnits {
public:
    using View = TextView<CharT>;
    using Word = detail::FourUnits<CharT>;

    // The role of a whole tag of four units given as one word (detail::fourUnitsAt), if it has one.
    [[nodiscard]] static std::optional<TagRole> roleOfWord(Word word) noexcept {
        std::optional<TagRole> role;
        (void)anyRow([&](auto k) {
            if (word != kWords[k]) {
                return false;
            }
            role = kRuleTags[k].role;
            return true;
        });
        return role;
    }

    // Whether a whole tag of four units given as one word is a tag that counts inside longer tags.
    [[nodiscard]] static bool isTagCountedInside(Word word) noexcept {
        return anyRow([&](auto k) { return countsInsideTags(kRuleTags[k].role) && word == kWords[k]; });
    }

    // The roles whose tags a tag holds, whole or inside it where the role counts there.
    [[nodiscard]] static TagRoles rolesIn(View tag) noexcept {
        TagRoles roles;
        if (tag.size() == 4) {
            if (const auto role = roleOfWord(detail::fourUnitsAt<CharT>(tag.data()))) {
                roles.add(*role);
            }
            return roles;
        }
        for (std::size_t i = 0; i + 4 <= tag.size(); ++i) {
            if (!endsATagCountedInside(tag[i + 3])) {
                continue;  // most positions stop here
            }
            const Word four = detail::fourUnitsAt<CharT>(tag.data() + i);
            (void)anyRow([&](auto k) {
                if (countsInsideTags(kRuleTags[k].role) && four == kWords[k]) {
                    roles.add(kRuleTags[k].role);
                }
                return false;
            });
        }
        return roles;
    }

    // The letters of the tag of a role that has only one (Name, GivenName, Surname).
    [[nodiscard]] static constexpr View tagOf(TagRole role) noexcept {
        for (std::size_t i = 0; i < kRuleTags.size(); ++i) {
            if (kRuleTags[i].role == role) {
                return View(kUnits[i].data(), 4);
            }
        }
        return {};
    }

private:
    static constexpr std::array<std::array<CharT, 4>, kRuleTags.size()> kUnits = [] {
        std::array<std::array<CharT, 4>, kRuleTags.size()> units{};
        for (std::size_t i = 0; i < kRuleTags.size(); ++i) {
            for (std::size_t k = 0; k < 4; ++k) {
                units[i][k] = static_cast<CharT>(static_cast<unsigned char>(kRuleTags[i].letters[k]));
            }
        }
        return units;
    }();

    static constexpr std::array<Word, kRuleTags.size()> kWords = [] {
        std::array<Word, kRuleTags.size()> words{};
        for (std::size_t i = 0; i < kRuleTags.size(); ++i) {
            words[i] = detail::fourUnitsOf<CharT>(kUnits[i]);
        }
        return words;
    }();

    // Whether a unit is the last letter of a tag that counts inside longer tags: a quick test that
    // spares the comparisons at nearly every position of a tag.
    static bool endsATagCountedInside(CharT unit) noexcept {
        return anyRow([&](auto k) { return countsInsideTags(kRuleTags[k].role) && unit == kUnits[k][3]; });
    }

    // Whether `test` holds for a row of the table, trying the rows in order and stopping at the first
    // that passes. The loop is unrolled and each row's index is a constant, so that its tag is too.
    template <typename Test>
    static bool anyRow(Test test) noexcept {
        return anyRowOf(test, std::make_index_sequence<kRuleTags.size()>());
    }
    template <typename Test, std::size_t... k>
    static bool anyRowOf(Test& test, std::index_sequence<k...> /*rows*/) noexcept {
        return (test(std::integral_constant<std::size_t, k>()) || ...);
    }
};

}  // namespace quintolane
