/*
 * Turns the results of a run into French text on a C stream: counts, rewritten lines, a review by
 * record, a tab-separated table, or a warning. Figures in sentences go through count() and text
 * from the file through the terminalText() family, so the object's separator and terminal kind
 * govern them all. The two review forms can be long, so each supplies a function that formats one
 * record, and writeInOrder() runs it on several threads while the calling thread alone writes to
 * the stream. That function must therefore only read shared data and append to the string it is
 * handed.
 */
#include "cli/ReportPrinter.h"

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

#include "cli/TerminalText.h"
#include "core/TextHelpers.h"
#include "core/platform/UsableProcessors.h"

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
    // "1 NAME Jean /Dupont/" gives "NAME". Without a second blank the inner find() returns npos,
    // and the tag runs to the end of the line.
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
    // The value keeps its own blanks, since only the first two separate fields; a line that ends
    // at its tag, such as "1 NAME", has an empty value.
    return second == std::string_view::npos ? std::string_view() : line.substr(second + 1);
}

}  // namespace

void ReportPrinter::printReport(std::FILE* out, const RuleReport& report, bool choiceGiven) const {
    // Counted before anything is printed because each group's total stands above its lines, and
    // both groups are mixed in one list.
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

namespace {

// Writes the texts of items 0 to count - 1 to `out`, in that order, `format(i, text)` appending
// item i's to `text`. A review has a few lines for every person of a file: the items are formatted
// a piece at a time on as many threads as the pass has, a bounded number of pieces ahead.
template <typename Format>
void writeInOrder(std::FILE* out, std::size_t count, const Format& format) {
    // The division below rounds up, so a short last piece is kept: 5000 items make (5000 + 2047) /
    // 2048 = 3 pieces, the last of 904 items.
    constexpr std::size_t kPieceItems = 2048;
    const unsigned threads = std::clamp(usableProcessors(), 1U, 8U);
    const std::size_t pieces = (count + kPieceItems - 1) / kPieceItems;
    // One text per piece of a round, two pieces per thread. With 8 threads a round holds at most
    // 16 pieces, or 32768 items, which bounds the memory whatever the count; the strings are
    // reused from round to round.
    std::vector<std::string> texts(std::size_t{2} * threads);
    for (std::size_t firstPiece = 0; firstPiece < pieces; firstPiece += texts.size()) {
        const std::size_t inRound = std::min(texts.size(), pieces - firstPiece);
        std::atomic<std::size_t> next{0};
        std::exception_ptr error;
        std::mutex errorLock;
        const auto work = [&] {
            try {
                // The atomic counter hands each k to a single thread, so texts[k] needs no lock. A
                // thread that finishes early simply takes the next piece.
                for (std::size_t k = next++; k < inRound; k = next++) {
                    texts[k].clear();
                    const std::size_t from = (firstPiece + k) * kPieceItems;
                    for (std::size_t i = from; i < std::min(count, from + kPieceItems); ++i) {
                        format(i, texts[k]);
                    }
                }
            } catch (...) {
                // An exception that left a thread's function would end the program, so it is kept
                // for the calling thread. Several threads may fail in one round, hence the lock;
                // the last one stored is the one reported.
                const std::lock_guard<std::mutex> hold(errorLock);
                error = std::current_exception();
            }
        };
        std::vector<std::thread> helpers;
        // Starts at 1 because the calling thread works too; a round of a single piece starts no
        // helper.
        for (std::size_t t = 1; t < std::min<std::size_t>(threads, inRound); ++t) {
            helpers.emplace_back(work);
        }
        work();
        for (std::thread& helper : helpers) {
            helper.join();
        }
        // Looked at only after every helper is joined, when nobody else can touch `error`. A
        // failed round writes none of its texts, but the rounds before it are already on the
        // stream.
        if (error) {
            std::rethrow_exception(error);
        }
        // Pieces may finish in any order; writing them here by rising k restores the order of the
        // items.
        for (std::size_t k = 0; k < inRound; ++k) {
            (void)std::fwrite(texts[k].data(), 1, texts[k].size(), out);
        }
    }
}

}  // namespace

void ReportPrinter::printReview(std::FILE* out, const NameSwapReview& review) const {
    // The persons first, then the other records.
    std::vector<std::size_t> order;
    order.reserve(review.recordCount());
    // Two passes keep the records' own order inside each group, and put the first other record at
    // position personCount(), which the heading in `format` relies on.
    for (const bool persons : {true, false}) {
        for (std::size_t record = 0; record < review.recordCount(); ++record) {
            if (review.isPerson(record) == persons) {
                order.push_back(record);
            }
        }
    }
    const std::size_t others = review.recordCount() - review.personCount();
    // Called from several threads at once, so headings depend on the position i alone and not on
    // what was printed before. With 3 persons and 2 others, the second heading precedes item 3.
    // With no persons both headings precede item 0; with no others, i never reaches personCount().
    const auto format = [&](std::size_t i, std::string& text) {
        const std::size_t record = order[i];
        if (i == 0) {
            text += "Personnes dont des lignes changent : " + count(review.personCount()) + "\n";
        }
        if (i == review.personCount()) {
            text += "Autres fiches dont des lignes changent : " + count(others) + "\n";
        }
        const std::string identifier = review.identifier(record);
        const std::string header = review.headerLine(record);
        text += "  ";
        // A person is named by its identifier; a person without one, like any other record, by its
        // header line. An empty header gets the text in parentheses.
        appendTerminalText(text,
                           review.isPerson(record) && !identifier.empty() ? identifier
                           : header.empty()                               ? std::string("(avant la première fiche)")
                                                                          : header,
                           m_utf8Terminal);
        text += '\n';
        for (const ReviewedLine& line : review.lines(record)) {
            text += "    ligne ";
            text += count(line.lineNumber);
            text += " : ";
            appendTerminalText(text, line.text, m_utf8Terminal);
            if (line.rewritten) {
                text += " → ";
                appendTerminalText(text, line.newText, m_utf8Terminal);
            }
            text += '\n';
        }
    };
    // The first heading is written along with item 0, so an empty review has to print it here.
    if (order.empty()) {
        std::fprintf(out, "Personnes dont des lignes changent : 0\n");
        return;
    }
    writeInOrder(out, order.size(), format);
}

void ReportPrinter::printReviewTable(std::FILE* out, const NameSwapReview& review, const std::string& file,
                                     bool heading) const {
    // The tab is part of the prefix, so that a table without a file column needs no case of its
    // own in the rows; the heading below tests the same condition to keep its columns in step.
    const std::string first = file.empty() ? std::string() : echoed(file) + "\t";
    if (heading) {
        std::fprintf(out, "%sidentifiant\tligne\tétiquette\tavant\taprès\n", file.empty() ? "" : "fichier\t");
    }
    // Items are record indices here, so rows follow the review's own order, without the
    // persons-first sorting of printReview().
    writeInOrder(out, review.recordCount(), [&](std::size_t record, std::string& text) {
        const std::string identifier = echoed(review.identifier(record));
        for (const ReviewedLine& line : review.lines(record)) {
            if (!line.rewritten) {
                continue;
            }
            text += first;
            text += identifier;
            // Plain digits, which a spreadsheet reads as a number whatever its language.
            text += '\t' + std::to_string(line.lineNumber) + '\t';
            // Escaping also protects the table: a tab inside a cell comes out as a backslash and a
            // "t", and a line break as \x0a, so neither can split a row.
            appendTerminalText(text, tagOf(line.text), m_utf8Terminal);
            text += '\t';
            appendTerminalText(text, valueOf(line.text), m_utf8Terminal);
            text += '\t';
            appendTerminalText(text, valueOf(line.newText), m_utf8Terminal);
            text += '\n';
        }
    });
}

void ReportPrinter::printNulWarning(std::FILE* out, const std::string& input, std::uint64_t offset) const {
    std::fprintf(out,
                 "quintolane-cli : attention : « %s » : le texte s'arrête à l'octet %s ; les caractères NUL qui "
                 "le suivent jusqu'à la fin du fichier ne sont pas recopiés.\n",
                 terminalPath(input, m_utf8Terminal).c_str(), count(offset).c_str());
}

}  // namespace quintolane::cli
