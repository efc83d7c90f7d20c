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
    TextWriter(OutputStream& out, bool swapBytes) noexcept : out_(out), swap_(swapBytes) {}

    void writeLine(TextView<CharT> line) {
        if constexpr (sizeof(CharT) == 1) {
            if (line.size() + 2 <= OutputStream::kChunkBytes) {
                char* place = out_.reserve(line.size() + 2);
                std::memcpy(place, line.data(), line.size());
                place[line.size()] = '\r';
                place[line.size() + 1] = '\n';
            } else {
                out_.write(line.data(), line.size());
                out_.write("\r\n", 2);
            }
        } else {
            writeUnits(line);
            static constexpr CharT kBreak[2] = {CharT('\r'), CharT('\n')};
            writeUnits(TextView<CharT>(kBreak, 2));
        }
    }

    void writeUnits(TextView<CharT> units) {
        if constexpr (sizeof(CharT) == 1) {
            out_.write(units.data(), units.size());
        } else if (!swap_) {
            out_.write(reinterpret_cast<const char*>(units.data()), units.size() * sizeof(CharT));
        } else {
            constexpr std::size_t kUnitsPerPiece = OutputStream::kChunkBytes / sizeof(CharT);
            while (!units.empty()) {
                const std::size_t count = std::min(units.size(), kUnitsPerPiece);
                char* place = out_.reserve(count * sizeof(CharT));
                for (std::size_t i = 0; i < count; ++i) {
                    CharT unit = units[i];
                    if (swap_) {
                        unit = static_cast<CharT>(((unit & 0xFF) << 8) | ((unit >> 8) & 0xFF));
                    }
                    std::memcpy(place + i * sizeof(CharT), &unit, sizeof(CharT));
                }
                units.remove_prefix(count);
            }
        }
    }

private:
    OutputStream& out_;
    bool swap_;
};

}  // namespace quintolane
