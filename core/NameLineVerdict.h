#pragma once

#include <cstdint>
#include <string_view>

namespace quintolane {

// Why a line that reads as a personal-name line was or was not used for the swap, in the order
// in which the usability tests are made.
enum class NameLineVerdict : std::uint8_t {
    Used,
    NoGivenName,        // contains "NAME /"
    SurnameFirst,       // contains "NAME /", with a given name after the surname: /Kovács/ Ádám
    EmptySurname,       // contains "//"
    TooShort,           // 9 characters or fewer
    TagNotSecondField,  // the tag is not the second field (indented line, two blanks, a tab)
    NoSlash,            // no "/" at all
    SinglePiece,        // the only slash ends the line: there is no surname after it
};

// The French wording used in reports.
[[nodiscard]] constexpr std::string_view describe(NameLineVerdict verdict) noexcept {
    switch (verdict) {
        case NameLineVerdict::Used:
            return "utilisée";
        case NameLineVerdict::NoGivenName:
            return "pas de prénom (« NAME / »)";
        case NameLineVerdict::SurnameFirst:
            return "nom de famille en premier";
        case NameLineVerdict::EmptySurname:
            return "nom vide (« // »)";
        case NameLineVerdict::TooShort:
            return "trop courte (9 caractères ou moins)";
        case NameLineVerdict::TagNotSecondField:
            return "l'étiquette NAME n'est pas le deuxième champ";
        case NameLineVerdict::NoSlash:
            return "pas de barre oblique";
        case NameLineVerdict::SinglePiece:
            return "une seule partie : la seule barre oblique termine la ligne";
    }
    return "";
}

}  // namespace quintolane
