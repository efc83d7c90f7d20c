#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/LineBreaks.h"
#include "core/RuleReport.h"
#include "core/SourceFile.h"

// What a run would change, record by record, for a user to look at before choosing which records
// the run may change (see RecordChoice): every record holding a line the rules rewrite, with its
// NAME lines and those lines, before and after. It keeps the places of those lines in the text, not
// their texts, and holds the text where it lies for as long as it lasts; the texts of a record are
// made when asked for, the rewritten ones by the same rules from the record's first line, which
// give them exactly as the run did, since nothing the rules hold goes from one record to the next.
namespace quintolane {

// A line of a record under review. Texts are the bytes of an 8-bit file as they are, UTF-8 for a
// 16-bit file, as in RuleReport.
struct ReviewedLine {
    std::uint64_t lineNumber = 0;  // from 1
    std::string text;              // as the file holds it
    bool rewritten = false;        // false: a NAME line, or a translated name, of the record
    std::string newText;           // as the run writes it, when rewritten
};

class NameSwapReview {
public:
    // The text of the file without its byte-order mark, in its code units.
    using Text = std::variant<TextView<char>, TextView<char16_t>, TextView<SwappedUnit>>;

    // The review of a pass over `text`, whose lines end as `breaks` says, from the entries it gave
    // (RuleReport::reviewEntries, in file order). `source` holds the text; it is kept, and it is
    // the file whose changes sourceChanged() tells, unless watch() names another.
    NameSwapReview(Text text, LineBreaks breaks, const std::vector<ReviewEntry>& entries,
                   std::shared_ptr<const SourceFile> source);

    // Something else the text needs kept for as long as the review lasts (the working file an
    // archive's text was taken out into).
    void keep(std::shared_ptr<const void> owner);
    // The file whose changes sourceChanged() tells, instead of the one the text was read from (an
    // archive, whose text was taken out of it).
    void watch(std::shared_ptr<const SourceFile> source);
    // True once the source file is no longer what was reviewed: a run over it now could differ.
    [[nodiscard]] bool sourceChanged() const noexcept;

    // The records holding lines that the run rewrites, in file order.
    [[nodiscard]] std::size_t recordCount() const noexcept { return m_records.size(); }
    // Those of them that are persons' records, "0 @…@ INDI".
    [[nodiscard]] std::size_t personCount() const noexcept { return m_personCount; }
    [[nodiscard]] bool isPerson(std::size_t record) const noexcept { return m_records[record].person; }

    // The record's identifier as its line of level 0 writes it, "@I12@"; empty when it has none.
    [[nodiscard]] std::string identifier(std::size_t record) const;
    // Its line of level 0, "0 @I12@ INDI"; empty for the lines before the first record of the file.
    [[nodiscard]] std::string headerLine(std::size_t record) const;
    // Its first NAME line (or translated name), for lists; empty when it has none.
    [[nodiscard]] std::string firstNameLine(std::size_t record) const;
    // Its NAME lines, translated names and rewritten lines, in file order.
    [[nodiscard]] std::vector<ReviewedLine> lines(std::size_t record) const;

private:
    struct Record {
        std::uint64_t headerOffset = ReviewEntry::kNoRecord;
        std::size_t firstSpot = 0;
        std::size_t spotCount = 0;
        bool person = false;
    };
    // A line of a record: where it lies, its number and whether it is rewritten.
    struct Spot {
        std::uint64_t lineOffset = 0;
        std::uint64_t numberAndFlags = 0;
    };

    [[nodiscard]] std::string lineAt(std::uint64_t offset) const;

    Text m_text;
    LineBreaks m_breaks;
    std::vector<Record> m_records;
    std::vector<Spot> m_spots;
    std::size_t m_personCount = 0;
    std::shared_ptr<const SourceFile> m_source;
    std::shared_ptr<const SourceFile> m_watched;
    std::vector<std::shared_ptr<const void>> m_kept;
};

}  // namespace quintolane
