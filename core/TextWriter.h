#pragma once

#include <algorithm>
#include <cstring>

#include "core/CodeUnitText.h"
#include "core/OutputStream.h"

namespace quintolane {

// Writes lines of code units, each followed by CR LF, in the byte order of the source.
template <typename CharT>
class TextWriter {
public:
    TextWriter(OutputStream& out, bool swapBytes) noexcept : m_out(out), m_swap(swapBytes) {}

    void writeLine(TextView<CharT> line) {
        if constexpr (sizeof(CharT) == 1) {
            if (line.size() + 2 <= OutputStream::kChunkBytes) {
                char* place = m_out.reserve(line.size() + 2);
                std::memcpy(place, line.data(), line.size());
                place[line.size()] = '\r';
                place[line.size() + 1] = '\n';
            } else {
                m_out.write(line.data(), line.size());
                m_out.write("\r\n", 2);
            }
        } else {
            writeUnits(line);
            static constexpr CharT kBreak[2] = {CharT('\r'), CharT('\n')};
            writeUnits(TextView<CharT>(kBreak, 2));
        }
    }

    void writeUnits(TextView<CharT> units) {
        if constexpr (sizeof(CharT) == 1) {
            m_out.write(units.data(), units.size());
        } else if (!m_swap) {
            m_out.write(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(CharT));
        } else {
            constexpr std::size_t kUnitsPerPiece = OutputStream::kChunkBytes / sizeof(CharT);
            while (!units.empty()) {
                const std::size_t count = std::min(units.size(), kUnitsPerPiece);
                char* place = m_out.reserve(count * sizeof(CharT));
                for (std::size_t i = 0; i < count; ++i) {
                    CharT unit = units[i];
                    if (m_swap) {
                        unit = static_cast<CharT>(((unit & 0xFF) << 8) | ((unit >> 8) & 0xFF));
                    }
                    std::memcpy(place + i * sizeof(CharT), &unit, sizeof(CharT));
                }
                units.remove_prefix(count);
            }
        }
    }

private:
    OutputStream& m_out;
    bool m_swap;
};

}  // namespace quintolane
