/*
 * Builds made-up GEDCOM lines for the benchmarks, without line ends, and turns them into one CR LF
 * text or into 16-bit units. Each call of the line builder starts its own generator from the same
 * fixed seed, and the helpers draw from that one generator while appending to one shared list.
 * Adding, removing or moving a draw therefore changes the lines that follow, and timings taken
 * before and after are no longer on the same input.
 */
#include "bench/core/SampleGedcom.h"

#include <array>
#include <cstdint>
#include <string_view>

namespace quintolane::bench {

namespace {

constexpr std::array<std::string_view, 12> kGivenNames = {
    "Jean",         "Marie",        "Pierre",   "Jeanne",  "Étienne", "Geneviève",
    "Louis Honoré", "Anne-Thérèse", "Mathurin", "Héloïse", "Côme",    "Adèle Clémence",
};
constexpr std::array<std::string_view, 10> kSurnames = {
    "Vautrelle", "Boissonnade",    "de la Tourelle", "Pécheron",    "Le Goffic",
    "Quérillon", "Lafont-Ribière", "Dufresnoy",      "du Moulinet", "Trémolières",
};
constexpr std::array<std::string_view, 5> kPlaces = {
    "Saint-Aurèle-sur-Loire, Loiret, France", "Montbazet, Aveyron, France", "Lyon, Rhône, France",
    "Quérillon, Finistère, France",           "Épinal, Vosges, France",
};

// A small linear congruential generator: deterministic and the same everywhere.
class Dice {
public:
    // Gives 0 to bound - 1, so bound must not be 0. The state wraps modulo 2^64, and the result is
    // taken from its top 31 bits because the low bits of such a generator repeat in short cycles.
    std::uint32_t next(std::uint32_t bound) {
        m_state = m_state * 6364136223846793005ULL + 1442695040888963407ULL;
        return static_cast<std::uint32_t>((m_state >> 33) % bound);
    }

private:
    std::uint64_t m_state = 1789;
};

template <std::size_t N>
std::string pick(Dice& dice, const std::array<std::string_view, N>& pool) {
    return std::string(pool[dice.next(static_cast<std::uint32_t>(N))]);
}

void addName(Dice& dice, std::vector<std::string>& lines) {
    const std::string given = pick(dice, kGivenNames);
    const std::string surname = pick(dice, kSurnames);
    lines.push_back("1 NAME " + given + " /" + surname + "/");
    // One draw in four, on average, puts SURN before GIVN; the others put GIVN first.
    if (dice.next(4) == 0) {
        lines.push_back("2 SURN " + surname);
        lines.push_back("2 GIVN " + given);
    } else {
        lines.push_back("2 GIVN " + given);
        lines.push_back("2 SURN " + surname);
    }
}

void addPerson(Dice& dice, std::uint32_t number, std::vector<std::string>& lines) {
    lines.push_back("0 @I" + std::to_string(number) + "@ INDI");
    addName(dice, lines);
    lines.push_back(dice.next(2) == 0 ? "1 SEX M" : "1 SEX F");
    lines.push_back("1 BIRT");
    lines.push_back("2 DATE " + std::to_string(1 + dice.next(28)) + " MAR " + std::to_string(1650 + dice.next(250)));
    lines.push_back("2 PLAC " + pick(dice, kPlaces));
    if (dice.next(3) != 0) {
        lines.push_back("1 DEAT");
        lines.push_back("2 DATE " + std::to_string(1700 + dice.next(220)));
        lines.push_back("2 PLAC " + pick(dice, kPlaces));
    }
    if (dice.next(3) == 0) {
        lines.push_back("1 NOTE baptisé le lendemain en l'église paroissiale, parrain son oncle");
        // SURN stands inside the text here, not as the tag of the line, so the sample also holds
        // lines where a plain search for those letters hits without a name field.
        lines.push_back("2 CONT acte retrouvé aux archives départementales (voir SURN du registre)");
    }
    lines.push_back("1 FAMC @F" + std::to_string(1 + dice.next(50000)) + "@");
    lines.push_back("1 CHAN");
    lines.push_back("2 DATE 12 MAY 2019");
}

void addFamily(Dice& dice, std::uint32_t number, std::vector<std::string>& lines) {
    lines.push_back("0 @F" + std::to_string(number) + "@ FAM");
    lines.push_back("1 HUSB @I" + std::to_string(1 + dice.next(100000)) + "@");
    lines.push_back("1 WIFE @I" + std::to_string(1 + dice.next(100000)) + "@");
    lines.push_back("1 MARR");
    lines.push_back("2 DATE " + std::to_string(1 + dice.next(28)) + " JUN " + std::to_string(1680 + dice.next(240)));
    lines.push_back("2 PLAC " + pick(dice, kPlaces));
    for (std::uint32_t child = dice.next(6); child > 0; --child) {
        lines.push_back("1 CHIL @I" + std::to_string(1 + dice.next(100000)) + "@");
    }
}

}  // namespace

std::vector<std::string> sampleLines(LineMix mix, std::size_t count) {
    Dice dice;
    std::vector<std::string> lines;
    // Records are added whole, so the list can pass count. The longest, a person with a death and
    // a note, has 16 lines: begun at count - 1 it ends at count + 15, within the reserve.
    lines.reserve(count + 32);
    std::uint32_t person = 0;
    std::uint32_t family = 0;
    while (lines.size() < count) {
        if (mix == LineMix::NameHeavy) {
            addName(dice, lines);
            if (dice.next(8) == 0) {
                lines.push_back("1 SEX F");
            }
        } else if (dice.next(10) < 7) {
            addPerson(dice, ++person, lines);
        } else {
            addFamily(dice, ++family, lines);
        }
    }
    return lines;
}

std::string joinedWithCrLf(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) {
        text += line;
        text += "\r\n";
    }
    return text;
}

std::u16string widened(const std::string& text) {
    std::u16string units;
    units.reserve(text.size());
    for (const char byte : text) {
        // char may be signed: without the step through unsigned char, the byte 0xC3 would become
        // 0xFFC3 instead of 0x00C3. Nothing is decoded, so a letter of two UTF-8 bytes becomes two
        // units.
        units.push_back(static_cast<char16_t>(static_cast<unsigned char>(byte)));
    }
    return units;
}

std::vector<std::u16string> widened(const std::vector<std::string>& lines) {
    std::vector<std::u16string> result;
    result.reserve(lines.size());
    for (const std::string& line : lines) {
        result.push_back(widened(line));
    }
    return result;
}

}  // namespace quintolane::bench
