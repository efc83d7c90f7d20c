/*
 * Groups the entries of a finished pass into records, keeps those with a rewritten line, and
 * produces their texts on request. Records index into one shared list of spots, and spots hold
 * offsets into the text, so both depend on the text staying in place. Single lines are read
 * directly at their offset, while the before and after view replays the rules from the record's
 * start. Record numbers are used as indexes unchecked and must be below recordCount().
 */
#include "core/NameSwapReview.h"

#include <utility>

#include "core/LinePass.h"
#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"

namespace quintolane {

namespace {

// The line that starts at `offset`: up to the next CR or LF, or to the end of the text.
template <typename CharT>
TextView<CharT> lineStartingAt(TextView<CharT> text, std::uint64_t offset) {
    // substr() throws for a start past the end, so such an offset gives an empty line instead.
    if (offset >= text.size()) {
        return {};
    }
    const TextView<CharT> rest = text.substr(offset);
    std::size_t end = 0;
    // Stopping at either unit suits every kind of break: "0 HEAD\r\n" gives "0 HEAD", and no
    // LineBreaks value is needed.
    while (end < rest.size() && rest[end] != CharT('\r') && rest[end] != CharT('\n')) {
        ++end;
    }
    return rest.substr(0, end);
}

}  // namespace

// m_source is declared before m_watched, so it already holds the moved pointer when m_watched
// copies it.
NameSwapReview::NameSwapReview(Text text, LineBreaks breaks, const std::vector<ReviewEntry>& entries,
                               std::shared_ptr<const SourceFile> source)
    : m_text(text), m_breaks(breaks), m_source(std::move(source)), m_watched(m_source) {
    // Entries come record after record; a record is kept when one of its lines is rewritten.
    std::size_t first = 0;
    while (first < entries.size()) {
        std::size_t end = first;
        bool rewrites = false;
        // Record offsets 0, 0, 40 give the groups [0, 2) and [2, 3). Entries before the first
        // record share kNoRecord and form a group too.
        while (end < entries.size() && entries[end].recordOffset == entries[first].recordOffset) {
            rewrites = rewrites || entries[end].rewritten();
            ++end;
        }
        if (rewrites) {
            Record record;
            record.headerOffset = entries[first].recordOffset;
            // Taken before the spots are added: if the first two kept records have 3 and 2
            // entries, they start at 0 and 3.
            record.firstSpot = m_spots.size();
            record.spotCount = end - first;
            record.person = entries[first].inPersonRecord();
            m_personCount += record.person ? 1 : 0;
            for (std::size_t k = first; k < end; ++k) {
                m_spots.push_back({entries[k].lineOffset, entries[k].numberAndFlags});
            }
            m_records.push_back(record);
        }
        first = end;
    }
    m_records.shrink_to_fit();
    m_spots.shrink_to_fit();
}

void NameSwapReview::keep(std::shared_ptr<const void> owner) {
    m_kept.push_back(std::move(owner));
}

void NameSwapReview::watch(std::shared_ptr<const SourceFile> source) {
    m_watched = std::move(source);
}

// With no file to watch, the answer is false.
bool NameSwapReview::sourceChanged() const noexcept {
    return m_watched != nullptr && m_watched->changedSinceLoaded();
}

std::string NameSwapReview::lineAt(std::uint64_t offset) const {
    return std::visit(
        [offset](auto text) {
            using CharT = typename decltype(text)::value_type;
            return detail::reportText<CharT>(lineStartingAt<CharT>(text, offset));
        },
        m_text);
}

std::string NameSwapReview::identifier(std::size_t record) const {
    const std::uint64_t offset = m_records[record].headerOffset;
    if (offset == ReviewEntry::kNoRecord) {
        return {};
    }
    return std::visit(
        [offset](auto text) {
            using CharT = typename decltype(text)::value_type;
            // The rules return the identifier without its "@" signs, so they are put back here; an
            // empty one stays empty rather than becoming "@@".
            const TextView<CharT> id = NameSwapRules<CharT>::recordIdentifierOf(lineStartingAt<CharT>(text, offset));
            return id.empty() ? std::string() : "@" + detail::reportText<CharT>(id) + "@";
        },
        m_text);
}

std::string NameSwapReview::headerLine(std::size_t record) const {
    const std::uint64_t offset = m_records[record].headerOffset;
    return offset == ReviewEntry::kNoRecord ? std::string() : lineAt(offset);
}

std::string NameSwapReview::firstNameLine(std::size_t record) const {
    const Record& found = m_records[record];
    for (std::size_t k = found.firstSpot; k < found.firstSpot + found.spotCount; ++k) {
        // Rewritten spots are GIVN or SURN lines receiving a name, so the first spot without the
        // flag is the one to show.
        if ((m_spots[k].numberAndFlags & ReviewEntry::kRewritten) == 0) {
            return lineAt(m_spots[k].lineOffset);
        }
    }
    return {};
}

std::vector<ReviewedLine> NameSwapReview::lines(std::size_t record) const {
    const Record& found = m_records[record];
    const std::uint64_t start = found.headerOffset == ReviewEntry::kNoRecord ? 0 : found.headerOffset;
    return std::visit(
        [&](auto text) {
            using CharT = typename decltype(text)::value_type;
            std::vector<ReviewedLine> lines;
            // The rules from the record's line of level 0, where they forget all they held: they
            // give its lines what the run gave them.
            NameSwapRules<CharT> rules;
            // A start past the end is clamped, which leaves the cursor no lines and the result
            // empty.
            const TextView<CharT> from = text.substr(std::min<std::uint64_t>(start, text.size()));
            LineCursor<CharT> cursor(from, m_breaks);
            TextView<CharT> line;
            std::size_t k = found.firstSpot;
            const std::size_t end = found.firstSpot + found.spotCount;
            while (k < end && cursor.next(line)) {
                // Every line goes through the rules, even one that is no spot, because a later
                // GIVN or SURN line depends on the names and levels set above it.
                const LineEffects effects = rules.apply(line);
                const auto offset = start + static_cast<std::uint64_t>(line.data() - from.data());
                while (k < end && m_spots[k].lineOffset < offset) {
                    ++k;  // only when the text is no longer what the run went over
                }
                if (k == end || offset != m_spots[k].lineOffset) {
                    continue;
                }
                ReviewedLine reviewed;
                reviewed.lineNumber = m_spots[k].numberAndFlags & ReviewEntry::kLineNumber;
                reviewed.text = detail::reportText<CharT>(line);
                // Taken from the replay, not from the stored flag, so that it agrees with whether
                // newText is filled.
                reviewed.rewritten = effects.rewritten;
                if (effects.rewritten) {
                    // Turned into a string now, since the next apply() may replace the rewritten
                    // line.
                    reviewed.newText = detail::reportText<CharT>(TextView<CharT>(rules.rewrittenLine().joined()));
                }
                lines.push_back(std::move(reviewed));
                ++k;
            }
            return lines;
        },
        m_text);
}

}  // namespace quintolane
