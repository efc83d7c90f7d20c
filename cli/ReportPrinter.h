#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

#include "core/NameSwapReview.h"
#include "core/RuleReport.h"

namespace quintolane::cli {

// What --report and --changes print, and the warning about NUL bytes left out at the end of a file.
// Lines of the file are echoed safe for the terminal (see terminalText); figures are grouped as the
// locale groups them.
class ReportPrinter {
public:
    ReportPrinter(std::string thousandsSeparator, bool utf8Terminal)
        : m_thousandsSeparator(std::move(thousandsSeparator)), m_utf8Terminal(utf8Terminal) {}

    // The counts, then the NAME lines that gave no names: those of persons' records with the
    // reason, then, apart, those of other records (a program's or a submitter's name), which are
    // not personal names. With `choiceGiven`, also the lines left as they were by the choice.
    void printReport(std::FILE* out, const RuleReport& report, bool choiceGiven = false) const;

    // Every rewritten line, "ligne N : before → after".
    void printChanges(std::FILE* out, const RuleReport& report) const;

    // The records the run changes: the persons' records, each named by its identifier with its
    // NAME lines ("ligne N : text") and its rewritten lines as printChanges() writes them, then,
    // apart, the other records.
    void printReview(std::FILE* out, const NameSwapReview& review) const;

    // The same as a table for a spreadsheet, one row per rewritten line in file order, its cells
    // separated by tabs: identifier, line number, tag, value before, value after (what follows the
    // tag). `file`, when not empty, is put first in every row; `heading` adds the row of titles.
    void printReviewTable(std::FILE* out, const NameSwapReview& review, const std::string& file, bool heading) const;

    // NUL bytes pad the end of `input` from byte `offset` on: they are not in the result.
    void printNulWarning(std::FILE* out, const std::string& input, std::uint64_t offset) const;

private:
    [[nodiscard]] std::string count(std::uint64_t number) const;
    [[nodiscard]] std::string echoed(std::string_view line) const;

    std::string m_thousandsSeparator;
    bool m_utf8Terminal;
};

}  // namespace quintolane::cli
