#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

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
    // not personal names.
    void printReport(std::FILE* out, const RuleReport& report) const;

    // Every rewritten line, "ligne N : before → after".
    void printChanges(std::FILE* out, const RuleReport& report) const;

    // NUL bytes pad the end of `input` from byte `offset` on: they are not in the result.
    void printNulWarning(std::FILE* out, const std::string& input, std::uint64_t offset) const;

private:
    [[nodiscard]] std::string count(std::uint64_t number) const;
    [[nodiscard]] std::string echoed(const std::string& line) const;

    std::string m_thousandsSeparator;
    bool m_utf8Terminal;
};

}  // namespace quintolane::cli
