// Runs that change only the records chosen by their identifiers, and the review that shows what a
// run changes, record by record.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/NameSwapReview.h"
#include "core/NameSwapRun.h"
#include "core/RecordChoice.h"
#include "tests/core/FileTestSupport.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;

// The lines of a result (CR LF after each), grouped by record: a new group at every line of level 0.
std::vector<std::string> recordsOf(const std::string& result) {
    std::vector<std::string> records(1);
    std::size_t start = 0;
    while (start < result.size()) {
        const std::size_t end = result.find("\r\n", start);
        const std::string line = result.substr(start, end - start);
        if (line.starts_with("0 ") && !records.back().empty()) {
            records.emplace_back();
        }
        records.back() += line + "\r\n";
        start = end + 2;
    }
    return records;
}

// The number of lines of two groups that differ, the groups having as many lines.
std::uint64_t differentLines(const std::string& first, const std::string& second) {
    std::uint64_t count = 0;
    std::size_t a = 0;
    std::size_t b = 0;
    while (a < first.size() && b < second.size()) {
        const std::size_t aEnd = first.find("\r\n", a);
        const std::size_t bEnd = second.find("\r\n", b);
        count += first.substr(a, aEnd - a) == second.substr(b, bEnd - b) ? 0 : 1;
        a = aEnd + 2;
        b = bEnd + 2;
    }
    return count;
}

// The identifier of a group of recordsOf(), without its "@"; empty when it has none.
std::string identifierOf(const std::string& record) {
    if (!record.starts_with("0 @")) {
        return {};
    }
    return record.substr(3, record.find('@', 3) - 3);
}

// How the ASCII text of a case is given to the run.
enum class Units { Bytes, Utf16WithMark, Utf16OtherOrder };

std::string fileBytes(const std::string& text, Units units) {
    if (units == Units::Bytes) {
        return text;
    }
    return swaptest::utf16Bytes(text, units == Units::Utf16OtherOrder, units == Units::Utf16WithMark);
}

// A result of ASCII text in 16-bit units made 8-bit again.
std::string narrowed(const std::string& result, Units units) {
    if (units == Units::Bytes) {
        return result;
    }
    const bool bigEndian = units == Units::Utf16OtherOrder;
    std::string text;
    for (std::size_t i = units == Units::Utf16WithMark ? 2 : 0; i + 1 < result.size(); i += 2) {
        text += result[bigEndian ? i + 1 : i];
    }
    return text;
}

struct ChoiceCase {
    const char* name;
    std::string text;  // LF line ends
    Units units;
    std::vector<std::string> written;  // the identifiers as the user writes them
    std::vector<std::string> chosen;   // the same, normalised, as the records have them
    std::vector<std::string> notFound;
};

const std::string kThreePersons =
    "0 HEAD\n1 SOUR X\n0 @I1@ INDI\n1 NAME Jean Pierre /Dupont/\n2 GIVN Jean Pierre\n2 SURN Dupont\n1 SEX M\n"
    "0 @I2@ INDI\n1 NAME Marie /Martin/\n2 SURN Martin\n2 GIVN Marie\n1 NAME Mimi /Martin/\n2 GIVN Mimi\n"
    "0 @I3@ INDI\n2 GIVN Paul\n1 NAME Anne / de la Tour /\n2 GIVN Anne\n2 SURN de la Tour\n0 TRLR\n";

class ChosenRun : public ::testing::TestWithParam<ChoiceCase> {};

// Each record of the result is, byte for byte, either what the run without a choice gives it or
// its own lines as they were: the first for the records the choice changes, the second for the
// others, whatever lies around them. --only and --skip of the same identifiers share the records
// out between them.
TEST_P(ChosenRun, ChangesExactlyTheRecordsChosen) {
    const ChoiceCase& row = GetParam();
    std::string asTheyWere = row.text;
    for (std::size_t at = asTheyWere.find('\n'); at != std::string::npos; at = asTheyWere.find('\n', at + 2)) {
        asTheyWere.replace(at, 1, "\r\n");
    }
    const std::string bytes = fileBytes(row.text, row.units);
    const std::vector<std::string> swappedRecords = recordsOf(narrowed(swapNamesInBytes(bytes), row.units));
    const std::vector<std::string> unchangedRecords = recordsOf(asTheyWere);
    ASSERT_EQ(swappedRecords.size(), unchangedRecords.size());

    for (const auto kind : {RecordChoice::Kind::Only, RecordChoice::Kind::Skip}) {
        const char* shown = kind == RecordChoice::Kind::Only ? "only " : "skip ";
        RuleReport report;
        PassOptions options;
        options.choice = std::make_shared<RecordChoice>(kind, row.written);
        const std::vector<std::string> records =
            recordsOf(narrowed(swapNamesInBytes(bytes, &report, options), row.units));
        ASSERT_EQ(records.size(), swappedRecords.size());
        std::uint64_t left = 0;
        for (std::size_t k = 0; k < records.size(); ++k) {
            const std::string identifier = identifierOf(records[k]);
            const bool named =
                !identifier.empty() && std::find(row.chosen.begin(), row.chosen.end(), identifier) != row.chosen.end();
            const bool changed = named == (kind == RecordChoice::Kind::Only);
            EXPECT_EQ(records[k], changed ? swappedRecords[k] : unchangedRecords[k]) << shown << k;
            left += changed ? 0 : differentLines(swappedRecords[k], unchangedRecords[k]);
        }
        EXPECT_EQ(report.leftByChoice, left) << shown;
    }
}

TEST_P(ChosenRun, NamesTheIdentifiersNoRecordHas) {
    const ChoiceCase& row = GetParam();
    filetest::TemporaryFolder folder;
    filetest::writeFile(folder.path() / "arbre.ged", fileBytes(row.text, row.units));
    RunObserver quiet;
    PassOptions options;
    options.choice = std::make_shared<RecordChoice>(RecordChoice::Kind::Skip, row.written);
    const RunResult result = runNameSwap(folder.path() / "arbre.ged", OutputChoice::nothing(), quiet, options);
    EXPECT_EQ(result.identifiersNotFound, row.notFound);
}

INSTANTIATE_TEST_SUITE_P(
    Run, ChosenRun,
    ::testing::Values(
        ChoiceCase{"one_person_of_three_with_at_signs", kThreePersons, Units::Bytes, {"@I2@"}, {"I2"}, {}},
        ChoiceCase{"one_person_of_three_without_them", kThreePersons, Units::Bytes, {"I2"}, {"I2"}, {}},
        ChoiceCase{
            "two_persons_written_either_way", kThreePersons, Units::Bytes, {" I1 ", "@I3@", "I1"}, {"I1", "I3"}, {}},
        ChoiceCase{
            "identifiers_not_in_the_file", kThreePersons, Units::Bytes, {"@I9@", "I2", "F1"}, {"I2"}, {"I9", "F1"}},
        ChoiceCase{"an_identifier_names_the_record_not_a_line",
                   "0 @I1@ INDI\n1 NAME Jean /Dupont/\n2 GIVN Jean\n1 NOTE @I2@\n0 @I2@ INDI\n1 NAME Luc /Roy/\n"
                   "2 SURN Roy\n",
                   Units::Bytes,
                   {"I2"},
                   {"I2"},
                   {}},
        ChoiceCase{"lines_before_the_first_record_and_other_records",
                   "1 NAME Jean /Dupont/\n2 GIVN Jean\n0 @S1@ SUBM\n1 NAME Marc /Roux/\n2 SURN Roux\n"
                   "0 @I1@ INDI\n1 NAME Eve /Dor/\n2 GIVN Eve\n0 INDI\n1 NAME Zoe /Lys/\n2 SURN Lys\n",
                   Units::Bytes,
                   {"S1"},
                   {"S1"},
                   {}},
        ChoiceCase{"utf16_with_its_byte_order_mark", kThreePersons, Units::Utf16WithMark, {"I3"}, {"I3"}, {}},
        ChoiceCase{"utf16_in_the_other_byte_order", kThreePersons, Units::Utf16OtherOrder, {"@I1@"}, {"I1"}, {}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// A review's rewritten lines, record after record, are those --changes lists, and its records are
// those holding them, each with its NAME lines.
struct ReviewCase {
    const char* name;
    std::string text;
    std::vector<std::string> identifiers;  // of the records of the review, in order
};

class Review : public ::testing::TestWithParam<ReviewCase> {};

TEST_P(Review, ListsTheChangesOfEveryRecordAsChangesDoes) {
    const ReviewCase& row = GetParam();
    RuleReport changes;
    PassOptions listing;
    listing.listChanges = true;
    (void)swapNamesInBytes(row.text, &changes, listing);
    const std::shared_ptr<NameSwapReview> review = reviewNameSwapInBytes(row.text);

    std::vector<std::string> identifiers;
    std::vector<RewrittenLine> rewritten;
    for (std::size_t record = 0; record < review->recordCount(); ++record) {
        identifiers.push_back(review->identifier(record));
        bool nameLineSeen = false;
        for (const ReviewedLine& line : review->lines(record)) {
            if (line.rewritten) {
                rewritten.push_back({line.lineNumber, line.text, line.newText});
            } else {
                const std::string tag = line.text.substr(2, 4);
                EXPECT_TRUE(line.text.find("NAME") != std::string::npos || tag == "TRAN" || tag == "ROMN" ||
                            tag == "FONE")
                    << line.text;
                nameLineSeen = true;
            }
        }
        EXPECT_TRUE(nameLineSeen) << record;
        EXPECT_EQ(review->firstNameLine(record).empty(), !nameLineSeen);
    }
    EXPECT_EQ(identifiers, row.identifiers);
    ASSERT_EQ(rewritten.size(), changes.rewrittenLines.size());
    for (std::size_t i = 0; i < rewritten.size(); ++i) {
        EXPECT_EQ(rewritten[i].lineNumber, changes.rewrittenLines[i].lineNumber) << i;
        EXPECT_EQ(rewritten[i].before, changes.rewrittenLines[i].before) << i;
        EXPECT_EQ(rewritten[i].after, changes.rewrittenLines[i].after) << i;
    }
}

INSTANTIATE_TEST_SUITE_P(
    Run, Review,
    ::testing::Values(
        ReviewCase{"three_persons", kThreePersons, {"@I1@", "@I2@", "@I3@"}},
        ReviewCase{"utf16_other_byte_order", swaptest::utf16Bytes(kThreePersons, true, true), {"@I1@", "@I2@", "@I3@"}},
        ReviewCase{
            "lf_cr_breaks", "0 HEAD\n\r0 @I1@ INDI\n\r1 NAME Jean /Dupont/\n\r2 GIVN x\r\n2 SURN y\n\r", {"@I1@"}},
        ReviewCase{"records_without_identifiers_and_translated_names",
                   "1 NAME Jean /Dupont/\n2 GIVN Jean\n0 @S1@ SUBM\n1 NAME Marc /Roux/\n0 INDI\n1 NAME Zoe /Lys/\n"
                   "2 TRAN Zo /Li/\n3 GIVN x\n2 SURN Lys\n0 @I7@ INDI\n1 NAME /Kovacs/ Adam\n2 GIVN Adam\n",
                   {"", ""}},
        ReviewCase{"a_surname_of_exactly_NAME_and_a_given_name_with_NAME",
                   "0 @I1@ INDI\n1 NAME NAMELESS Jean /NAME/\n2 GIVN Jean-Luc\n2 SURN NAME\n0 TRLR\n",
                   {"@I1@"}}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(Review, OfAChosenRunShowsOnlyTheRecordsItChanges) {
    PassOptions options;
    options.choice = std::make_shared<RecordChoice>(RecordChoice::Kind::Skip, std::vector<std::string>{"I2"});
    const std::shared_ptr<NameSwapReview> review = reviewNameSwapInBytes(kThreePersons, options);
    ASSERT_EQ(review->recordCount(), 2U);
    EXPECT_EQ(review->identifier(0), "@I1@");
    EXPECT_EQ(review->identifier(1), "@I3@");
    EXPECT_EQ(review->personCount(), 2U);
    EXPECT_EQ(review->headerLine(1), "0 @I3@ INDI");
    EXPECT_EQ(review->firstNameLine(1), "1 NAME Anne / de la Tour /");
}

}  // namespace
