#include "cli/ReportPrinter.h"

#include <cstdint>

#include "cli/TerminalText.h"
#include "core/TextHelpers.h"

namespace quintolane::cli {

std::string ReportPrinter::count(std::uint64_t number) const {
    return groupThousands(static_cast<std::int64_t>(number), m_thousandsSeparator);
}

std::string ReportPrinter::echoed(const std::string& line) const {
    return terminalText(line, m_utf8Terminal);
}

void ReportPrinter::printReport(std::FILE* out, const RuleReport& report) const {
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

void ReportPrinter::printNulWarning(std::FILE* out, const std::string& input, std::uint64_t offset) const {
    std::fprintf(out,
                 "quintolane-cli : attention : « %s » : le texte s'arrête à l'octet %s ; les caractères NUL qui "
                 "le suivent jusqu'à la fin du fichier ne sont pas recopiés.\n",
                 terminalPath(input, m_utf8Terminal).c_str(), count(offset).c_str());
}

}  // namespace quintolane::cli
