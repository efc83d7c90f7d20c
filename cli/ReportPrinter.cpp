#include "cli/ReportPrinter.h"

#include <cstdint>

#include "cli/TerminalText.h"
#include "core/TextHelpers.h"

namespace quintolane::cli {

std::string ReportPrinter::count(std::uint64_t number) const {
    return groupThousands(static_cast<std::int64_t>(number), m_thousandsSeparator);
}

std::string ReportPrinter::echoed(std::string_view line) const {
    return terminalText(line, m_utf8Terminal);
}

namespace {

// The tag of a line, its second field; and its value, what follows the blank after the tag.
std::string_view tagOf(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) {
        return {};
    }
    const std::string_view rest = line.substr(blank + 1);
    return rest.substr(0, rest.find(' '));
}

std::string_view valueOf(std::string_view line) {
    const std::size_t first = line.find(' ');
    if (first == std::string_view::npos) {
        return {};
    }
    const std::size_t second = line.find(' ', first + 1);
    return second == std::string_view::npos ? std::string_view() : line.substr(second + 1);
}

}  // namespace

void ReportPrinter::printReport(std::FILE* out, const RuleReport& report, bool choiceGiven) const {
    std::uint64_t personal = 0;
    for (const UnusedNameLine& line : report.unusedNameLines) {
        personal += line.inPersonRecord ? 1 : 0;
    }
    const std::uint64_t others = report.unusedNameLines.size() - personal;

    std::fprintf(out, "Rapport :\n");
    std::fprintf(out, "  lignes NAME utilisées : %s\n", count(report.nameLinesUsed).c_str());
    std::fprintf(out, "  lignes GIVN réécrites : %s\n", count(report.givnRewritten).c_str());
    std::fprintf(out, "  lignes SURN réécrites : %s\n", count(report.surnRewritten).c_str());
    std::fprintf(out, "  noms traduits (TRAN, ROMN, FONE) utilisés : %s\n", count(report.translatedNamesUsed).c_str());
    std::fprintf(out, "  noms traduits (TRAN, ROMN, FONE) non utilisés : %s\n",
                 count(report.translatedNamesUnused).c_str());
    if (choiceGiven) {
        std::fprintf(out, "  lignes laissées telles quelles, leur fiche n'étant pas choisie : %s\n",
                     count(report.leftByChoice).c_str());
    }
    std::fprintf(out, "  lignes NAME non utilisées : %s\n", count(personal).c_str());
    for (const UnusedNameLine& line : report.unusedNameLines) {
        if (line.inPersonRecord) {
            std::fprintf(out, "    ligne %s : %s : %s\n", count(line.lineNumber).c_str(),
                         std::string(describe(line.reason)).c_str(), echoed(line.text).c_str());
        }
    }
    if (others != 0) {
        std::fprintf(out, "  lignes NAME hors des fiches de personnes, qui ne sont pas des noms de personnes : %s\n",
                     count(others).c_str());
        for (const UnusedNameLine& line : report.unusedNameLines) {
            if (!line.inPersonRecord) {
                std::fprintf(out, "    ligne %s : %s\n", count(line.lineNumber).c_str(), echoed(line.text).c_str());
            }
        }
    }
}

void ReportPrinter::printChanges(std::FILE* out, const RuleReport& report) const {
    for (const RewrittenLine& line : report.rewrittenLines) {
        std::fprintf(out, "ligne %s : %s → %s\n", count(line.lineNumber).c_str(), echoed(line.before).c_str(),
                     echoed(line.after).c_str());
    }
}

void ReportPrinter::printReview(std::FILE* out, const NameSwapReview& review) const {
    const auto printRecords = [&](bool persons) {
        for (std::size_t record = 0; record < review.recordCount(); ++record) {
            if (review.isPerson(record) != persons) {
                continue;
            }
            const std::string identifier = review.identifier(record);
            const std::string header = review.headerLine(record);
            const std::string name = persons && !identifier.empty() ? identifier
                                     : header.empty()               ? std::string("(avant la première fiche)")
                                                                    : header;
            std::fprintf(out, "  %s\n", echoed(name).c_str());
            for (const ReviewedLine& line : review.lines(record)) {
                if (line.rewritten) {
                    std::fprintf(out, "    ligne %s : %s → %s\n", count(line.lineNumber).c_str(),
                                 echoed(line.text).c_str(), echoed(line.newText).c_str());
                } else {
                    std::fprintf(out, "    ligne %s : %s\n", count(line.lineNumber).c_str(), echoed(line.text).c_str());
                }
            }
        }
    };
    std::fprintf(out, "Personnes dont des lignes changent : %s\n", count(review.personCount()).c_str());
    printRecords(true);
    const std::size_t others = review.recordCount() - review.personCount();
    if (others != 0) {
        std::fprintf(out, "Autres fiches dont des lignes changent : %s\n", count(others).c_str());
        printRecords(false);
    }
}

void ReportPrinter::printReviewTable(std::FILE* out, const NameSwapReview& review, const std::string& file,
                                     bool heading) const {
    const std::string first = file.empty() ? std::string() : echoed(file) + "\t";
    if (heading) {
        std::fprintf(out, "%sidentifiant\tligne\tétiquette\tavant\taprès\n", file.empty() ? "" : "fichier\t");
    }
    for (std::size_t record = 0; record < review.recordCount(); ++record) {
        const std::string identifier = echoed(review.identifier(record));
        for (const ReviewedLine& line : review.lines(record)) {
            if (line.rewritten) {
                // Plain digits, which a spreadsheet reads as a number whatever its language.
                std::fprintf(out, "%s%s\t%llu\t%s\t%s\t%s\n", first.c_str(), identifier.c_str(),
                             static_cast<unsigned long long>(line.lineNumber), echoed(tagOf(line.text)).c_str(),
                             echoed(valueOf(line.text)).c_str(), echoed(valueOf(line.newText)).c_str());
            }
        }
    }
}

void ReportPrinter::printNulWarning(std::FILE* out, const std::string& input, std::uint64_t offset) const {
    std::fprintf(out,
                 "quintolane-cli : attention : « %s » : le texte s'arrête à l'octet %s ; les caractères NUL qui "
                 "le suivent jusqu'à la fin du fichier ne sont pas recopiés.\n",
                 echoed(input).c_str(), count(offset).c_str());
}

}  // namespace quintolane::cli
