#pragma once

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "core/NameLineVerdict.h"

// Texts of lines in a report are the bytes of an 8-bit file as they are, UTF-8 for a 16-bit file;
// line numbers count from 1.
namespace quintolane {

// A NAME line that gave no names.
struct UnusedNameLine {
    std::uint64_t lineNumber = 0;
    NameLineVerdict reason = NameLineVerdict::NoSlash;
    std::string text;
    // In a record "0 @…@ INDI": a person's name. Elsewhere (the header's program name, a
    // submitter, a repository) it is not a personal name at all.
    bool inPersonRecord = false;
};

// A line the rules rewrote, as it was and as it is written.
struct RewrittenLine {
    std::uint64_t lineNumber = 0;
    std::string before;
    std::string after;
};

// A line of the review of a run (see NameSwapReview): a NAME line, a translated name or a line the
// rules rewrite, found by its place in the text, so that the text itself is not copied. Places
// count code units from the start of the text (after a byte-order mark).
struct ReviewEntry {
    static constexpr std::uint64_t kNoRecord = ~std::uint64_t{0};
    static constexpr std::uint64_t kRewritten = std::uint64_t{1} << 63;
    static constexpr std::uint64_t kInPersonRecord = std::uint64_t{1} << 62;
    static constexpr std::uint64_t kLineNumber = kInPersonRecord - 1;

    std::uint64_t lineOffset = 0;
    // The line of level 0 of its record, or kNoRecord for the lines before the first one.
    std::uint64_t recordOffset = kNoRecord;
    // The line number, from 1, with the two flags above.
    std::uint64_t numberAndFlags = 0;

    [[nodiscard]] std::uint64_t lineNumber() const noexcept { return numberAndFlags & kLineNumber; }
    [[nodiscard]] bool rewritten() const noexcept { return (numberAndFlags & kRewritten) != 0; }
    [[nodiscard]] bool inPersonRecord() const noexcept { return (numberAndFlags & kInPersonRecord) != 0; }
    friend bool operator==(const ReviewEntry&, const ReviewEntry&) = default;
};

// What the rules did over a whole run. The counts are always kept; the lists of lines only when
// the run is asked for them (PassOptions::listLines), since they grow with the file.
struct RuleReport {
    std::uint64_t nameLinesUsed = 0;
    std::uint64_t givnRewritten = 0;
    std::uint64_t surnRewritten = 0;
    std::uint64_t unusedNameLineCount = 0;
    std::uint64_t translatedNamesUsed = 0;    // TRAN, ROMN and FONE lines that give names
    std::uint64_t translatedNamesUnused = 0;  // those that give none
    // Lines the rules rewrite that are written as they are, their records being left alone by the
    // run's choice (PassOptions::choice). The counts above leave them out.
    std::uint64_t leftByChoice = 0;
    std::vector<UnusedNameLine> unusedNameLines;
    std::vector<RewrittenLine> rewrittenLines;  // only when the run is also asked for its changes
    std::vector<ReviewEntry> reviewEntries;     // only when the run is asked for a review

    // Adds the report of the part of a text that follows the lines counted so far; its line
    // numbers count from the start of that part, which begins after line `lineOffset`.
    void append(RuleReport&& part, std::uint64_t lineOffset) {
        nameLinesUsed += part.nameLinesUsed;
        givnRewritten += part.givnRewritten;
        surnRewritten += part.surnRewritten;
        unusedNameLineCount += part.unusedNameLineCount;
        translatedNamesUsed += part.translatedNamesUsed;
        translatedNamesUnused += part.translatedNamesUnused;
        leftByChoice += part.leftByChoice;
        for (UnusedNameLine& unused : part.unusedNameLines) {
            unused.lineNumber += lineOffset;
            unusedNameLines.push_back(std::move(unused));
        }
        for (RewrittenLine& rewritten : part.rewrittenLines) {
            rewritten.lineNumber += lineOffset;
            rewrittenLines.push_back(std::move(rewritten));
        }
        for (ReviewEntry entry : part.reviewEntries) {
            entry.numberAndFlags += lineOffset;
            reviewEntries.push_back(entry);
        }
    }
};

}  // namespace quintolane
