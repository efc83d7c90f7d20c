#pragma once

#include <cstring>

#include "core/CodeUnitText.h"
#include "core/CrLfCopy.h"
#include "core/OutputStream.h"
#include "core/RewrittenText.h"

namespace quintolane {

// Writes lines of code units, each followed by CR LF. Units go out as they are held, so 16-bit text
// keeps the byte order of its file.
template <typename CharT>
class TextWriter {
public:
    explicit TextWriter(OutputStream& out) noexcept : m_out(out) {}

    void writeLine(TextView<CharT> line) {
        const std::size_t bytes = (line.size() + 2) * sizeof(CharT);
        if (bytes <= OutputStream::kChunkBytes) {
            char* place = m_out.reserve(bytes);
            std::memcpy(place, line.data(), line.size() * sizeof(CharT));
            std::memcpy(place + line.size() * sizeof(CharT), kBreak, sizeof(kBreak));
        } else {
            writeUnits(line);
            writeBreak();
        }
    }

    void writeLine(const RewrittenText<CharT>& line) {
        line.forEachRun([this](TextView<CharT> run) { writeUnits(run); });
        writeBreak();
    }

    void writeUnits(TextView<CharT> units) {
        m_out.write(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(CharT));
    }

    // Units [from, to) of `text`, `lines` whole lines of usual breaks, each written with CR LF in
    // place of its break (see copyWithCrLfBreaks). False, and nothing written, when they may not
    // fit in a chunk of the stream: they are then written a line at a time.
    bool writeLinesWithCrLf(TextView<CharT> text, std::size_t from, std::size_t to, std::uint64_t lines) {
        const std::size_t room = detail::crLfCopyRoom<CharT>(to - from, lines) * sizeof(CharT);
        if (room > OutputStream::kChunkBytes / 4) {
            return false;
        }
        char* place = m_out.reserve(room);
        const std::size_t written =
            detail::copyWithCrLfBreaks<CharT>(text.data(), from, to, text.size(), reinterpret_cast<CharT*>(place));
        m_out.giveBack(room - written * sizeof(CharT));
        return true;
    }

private:
    static constexpr CharT kBreak[2] = {CharT('\r'), CharT('\n')};

    void writeBreak() { m_out.write(reinterpret_cast<const char*>(kBreak), sizeof(kBreak)); }

    OutputStream& m_out;
};

}  // namespace quintolane
