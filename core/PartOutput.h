#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/CrLfCopy.h"
#include "core/OutputStream.h"
#include "core/RewrittenText.h"
#include "core/TextWriter.h"

namespace quintolane::detail {

// The output of one part of the text, made ahead of its turn by a worker of the threaded pass:
// bytes of its own for what is short, and references to long runs of the source text, which are
// copied out only when the part is written. A long line or a long name is never held twice, and the
// memory a part needs stays near its share of short lines, whatever the text holds.
template <typename CharT>
class PartOutput {
public:
    // Source runs from this length on are referenced rather than copied.
    static constexpr std::size_t kReferencedUnits = std::size_t{64} << 10;
    // What one line may add past the budget before the pass sees it: its pieces that are not
    // referenced, a few words and the break.
    static constexpr std::size_t kLastLineBytes = 6 * kReferencedUnits * sizeof(CharT) + 64;

    // A place in the output, to write it in two pieces.
    struct Mark {
        std::size_t bytes = 0;
        std::size_t spans = 0;
    };

    // Starts the output of a part anew, keeping the storage already taken. `source` is the whole
    // text, whose runs may be referenced. The part may hold `budgetBytes` of its own, and a little
    // more (a line), which are reserved at once: growing the storage later would double it.
    void reset(TextView<CharT> source, std::size_t budgetBytes) {
        m_bytes.clear();
        m_bytes.reserve(budgetBytes + kLastLineBytes);
        m_spans.clear();
        m_source = source;
        m_budget = budgetBytes;
    }

    // True once the part holds more than its budget: a text whose lines grow a lot when rewritten
    // (a long given name in many SURN lines) would otherwise make a part of any size.
    [[nodiscard]] bool full() const noexcept { return m_bytes.size() > m_budget; }

    void writeUnits(TextView<CharT> units) {
        if (units.size() >= kReferencedUnits && isSource(units)) {
            m_spans.push_back({m_bytes.size(), units});
        } else {
            append(units);
        }
    }

    void writeLine(TextView<CharT> line) {
        writeUnits(line);
        append(TextView<CharT>(kBreak, 2));
    }

    void writeLine(const RewrittenText<CharT>& line) {
        line.forEachRun([this](TextView<CharT> run) { writeUnits(run); });
        append(TextView<CharT>(kBreak, 2));
    }

    // Units [from, to) of the source, `lines` whole lines of usual breaks, each with CR LF in place
    // of its break (see copyWithCrLfBreaks). False, and nothing written, when they may not fit in
    // the storage reserved: they are then written a line at a time.
    bool writeLinesWithCrLf(TextView<CharT> text, std::size_t from, std::size_t to, std::uint64_t lines) {
        const std::size_t room = detail::crLfCopyRoom<CharT>(to - from, lines) * sizeof(CharT);
        const std::size_t held = m_bytes.size();
        if (held + room > m_bytes.capacity()) {
            return false;
        }
        m_bytes.resize(held + room);
        const std::size_t written = copyWithCrLfBreaks<CharT>(text.data(), from, to, text.size(),
                                                              reinterpret_cast<CharT*>(m_bytes.data() + held));
        m_bytes.resize(held + written * sizeof(CharT));
        return true;
    }

    [[nodiscard]] Mark mark() const noexcept { return {m_bytes.size(), m_spans.size()}; }

    // Writes the output from `from` to `to` into `out`, referenced runs taken from the source.
    void writeTo(OutputStream& out, Mark from, Mark to) const {
        TextWriter<CharT> sourceWriter(out);
        std::size_t written = from.bytes;
        for (std::size_t k = from.spans; k < to.spans; ++k) {
            out.write(m_bytes.data() + written, m_spans[k].bytesBefore - written);
            sourceWriter.writeUnits(m_spans[k].units);
            written = m_spans[k].bytesBefore;
        }
        out.write(m_bytes.data() + written, to.bytes - written);
    }

private:
    static constexpr CharT kBreak[2] = {CharT('\r'), CharT('\n')};

    struct Span {
        std::size_t bytesBefore;  // the own bytes that come before it
        TextView<CharT> units;
    };

    [[nodiscard]] bool isSource(TextView<CharT> units) const noexcept {
        return units.data() >= m_source.data() && units.data() + units.size() <= m_source.data() + m_source.size();
    }

    void append(TextView<CharT> units) {
        m_bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(CharT));
    }

    std::string m_bytes;
    std::vector<Span> m_spans;
    TextView<CharT> m_source;
    std::size_t m_budget = 0;
};

}  // namespace quintolane::detail
