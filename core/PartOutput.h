#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <vector>

#include "core/CodeUnitText.h"
#include "core/OutputStream.h"
#include "core/TextWriter.h"

namespace quintolane::detail {

// The output of one part of the text, made ahead of its turn by a worker of the threaded pass:
// bytes of its own for what is short, and references to long runs of the part's own source units,
// which are copied out only when the part is written. A long line is never held twice, and the
// memory a part needs stays near its share of short lines, whatever the text holds.
template <typename CharT>
class PartOutput {
public:
    // Source runs from this length on are referenced rather than copied. Text in the other byte
    // order is turned while it is copied, which is work better done by the worker: there only
    // lines far longer than a part are referenced.
    static constexpr std::size_t kReferencedUnits = std::size_t{64} << 10;
    static constexpr std::size_t kReferencedTurnedUnits = std::size_t{4} << 20;

    // A place in the output, to write it in two pieces.
    struct Mark {
        std::size_t bytes = 0;
        std::size_t spans = 0;
    };

    // Starts the output of a part anew for `source`, keeping the storage already taken.
    void reset(TextView<CharT> source, bool swapBytes, std::size_t expectedBytes) {
        m_bytes.clear();
        m_bytes.reserve(expectedBytes);
        m_spans.clear();
        m_source = source;
        m_swap = swapBytes;
    }

    void writeUnits(TextView<CharT> units) {
        if (units.size() >= (m_swap ? kReferencedTurnedUnits : kReferencedUnits) && isSource(units)) {
            m_spans.push_back({m_bytes.size(), units});
        } else {
            append(units);
        }
    }

    void writeLine(TextView<CharT> line) {
        writeUnits(line);
        static constexpr CharT kBreak[2] = {CharT('\r'), CharT('\n')};
        append(TextView<CharT>(kBreak, 2));
    }

    [[nodiscard]] Mark mark() const noexcept { return {m_bytes.size(), m_spans.size()}; }

    // Writes the output from `from` to `to` into `out`, referenced runs taken from the source.
    void writeTo(OutputStream& out, Mark from, Mark to) const {
        TextWriter<CharT> sourceWriter(out, m_swap);
        std::size_t written = from.bytes;
        for (std::size_t k = from.spans; k < to.spans; ++k) {
            out.write(m_bytes.data() + written, m_spans[k].bytesBefore - written);
            sourceWriter.writeUnits(m_spans[k].units);
            written = m_spans[k].bytesBefore;
        }
        out.write(m_bytes.data() + written, to.bytes - written);
    }

    // The byte storage, to be handed on to a later part once this one is written.
    [[nodiscard]] std::string takeStorage() noexcept { return std::move(m_bytes); }
    void giveStorage(std::string storage) noexcept { m_bytes = std::move(storage); }

private:
    struct Span {
        std::size_t bytesBefore;  // the own bytes that come before it
        TextView<CharT> units;
    };

    [[nodiscard]] bool isSource(TextView<CharT> units) const noexcept {
        return units.data() >= m_source.data() && units.data() + units.size() <= m_source.data() + m_source.size();
    }

    void append(TextView<CharT> units) {
        if constexpr (sizeof(CharT) == 2) {
            if (m_swap) {
                const std::size_t at = m_bytes.size();
                m_bytes.resize(at + units.size() * sizeof(CharT));
                char* place = m_bytes.data() + at;
                for (std::size_t i = 0; i < units.size(); ++i) {
                    const auto unit = static_cast<CharT>(((units[i] & 0xFF) << 8) | ((units[i] >> 8) & 0xFF));
                    std::memcpy(place + i * sizeof(CharT), &unit, sizeof(CharT));
                }
                return;
            }
        }
        m_bytes.append(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(CharT));
    }

    std::string m_bytes;
    std::vector<Span> m_spans;
    TextView<CharT> m_source;
    bool m_swap = false;
};

}  // namespace quintolane::detail
