/*
 * Copies text to a string while replacing what a terminal could act on with visible escapes.
 * appendTerminalText() does the work: runs of plain ASCII are copied whole, and any other byte is
 * judged by itself or, on a UTF-8 terminal, as the start of a sequence that sequenceLength() must
 * accept. The other two functions are wrappers around it.
 */
#include "cli/TerminalText.h"

#include <cstddef>
#include <filesystem>

namespace quintolane::cli {

namespace {

void appendEscape(std::string& out, unsigned char byte) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\x";
    out += kDigits[byte >> 4];
    out += kDigits[byte & 0x0F];
}

bool isContinuation(unsigned char byte) {
    return (byte & 0xC0) == 0x80;
}

// The code point of a well-formed sequence of two or three bytes.
char32_t codePointOf(std::string_view sequence) {
    const auto byte = [&](std::size_t i) { return static_cast<char32_t>(static_cast<unsigned char>(sequence[i])); };
    if (sequence.size() == 2) {
        // Each continuation byte carries six bits: D8 9C gives 0x600 | 0x1C = U+061C. With three
        // bytes, E2 80 AE gives U+202E.
        return ((byte(0) & 0x1F) << 6) | (byte(1) & 0x3F);
    }
    return ((byte(0) & 0x0F) << 12) | ((byte(1) & 0x3F) << 6) | (byte(2) & 0x3F);
}

// The marks, embeddings, overrides and isolates of bidirectional text.
bool changesDirection(char32_t code) {
    return code == 0x061C || code == 0x200E || code == 0x200F || (code >= 0x202A && code <= 0x202E) ||
           (code >= 0x2066 && code <= 0x2069);
}

void appendCodePointEscape(std::string& out, char32_t code) {
    static constexpr char kDigits[] = "0123456789abcdef";
    out += "\\u";
    // Four digits are enough, since the codes escaped this way all lie below U+10000.
    for (int shift = 12; shift >= 0; shift -= 4) {
        out += kDigits[(code >> shift) & 0x0F];
    }
}

// The length of the well-formed UTF-8 sequence at the start of `text`, or 0.
std::size_t sequenceLength(std::string_view text) {
    // Reads the first byte unchecked, so `text` must not be empty.
    const auto lead = static_cast<unsigned char>(text[0]);
    std::size_t length = 0;
    unsigned char low = 0x80;  // the range of the second byte, narrower after some leads
    unsigned char high = 0xBF;
    if (lead >= 0xC2 && lead <= 0xDF) {
        length = 2;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
        length = 3;
        // After E0 a lower second byte would be an overlong form, and after ED a higher one a
        // surrogate. The limits for F0 and F4 likewise shut out overlong forms and codes above
        // U+10FFFF.
        low = lead == 0xE0 ? 0xA0 : 0x80;
        high = lead == 0xED ? 0x9F : 0xBF;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
        length = 4;
        low = lead == 0xF0 ? 0x90 : 0x80;
        high = lead == 0xF4 ? 0x8F : 0xBF;
    } else {
        return 0;
    }
    // A sequence cut off by the end of the text counts as malformed, so its bytes are escaped.
    if (text.size() < length) {
        return 0;
    }
    const auto second = static_cast<unsigned char>(text[1]);
    if (second < low || second > high) {
        return 0;
    }
    for (std::size_t i = 2; i < length; ++i) {
        if (!isContinuation(static_cast<unsigned char>(text[i]))) {
            return 0;
        }
    }
    return length;
}

}  // namespace

std::string terminalText(std::string_view text, bool utf8Terminal, bool backslashesAsTheyAre) {
    std::string out;
    out.reserve(text.size());
    appendTerminalText(out, text, utf8Terminal, backslashesAsTheyAre);
    return out;
}

void appendTerminalText(std::string& out, std::string_view text, bool utf8Terminal, bool backslashesAsTheyAre) {
    std::size_t i = 0;
    while (i < text.size()) {
        // Most text is printable ASCII, taken a run at a time.
        std::size_t plain = i;
        // Bytes from 0x80 up stop the run whether char is signed or not: as negative values they
        // fail the first test, otherwise the second.
        while (plain < text.size() && text[plain] >= 0x20 && text[plain] < 0x7F && text[plain] != '\\') {
            ++plain;
        }
        if (plain != i) {
            out.append(text.substr(i, plain - i));
            i = plain;
            continue;
        }
        const auto byte = static_cast<unsigned char>(text[i]);
        if (byte == '\\') {
            out += backslashesAsTheyAre ? "\\" : "\\\\";
            ++i;
        } else if (byte == '\t') {
            out += "\\t";
            ++i;
        } else if (byte < 0x20 || byte == 0x7F) {
            appendEscape(out, byte);
            ++i;
        } else if (byte < 0x80) {
            out += static_cast<char>(byte);
            ++i;
        } else if (!utf8Terminal) {
            if (byte <= 0x9F) {
                appendEscape(out, byte);
            } else {
                out += static_cast<char>(byte);
            }
            ++i;
        } else {
            const std::size_t length = sequenceLength(text.substr(i));
            // C2 80 to C2 9F are well formed yet encode the C1 controls; C2 85 is written
            // \xc2\x85.
            const bool c1Control = length == 2 && byte == 0xC2 && static_cast<unsigned char>(text[i + 1]) <= 0x9F;
            if (length == 0 || c1Control) {
                // Only one byte of a malformed sequence is consumed, because the next may start a
                // valid one: in C3 41 the C3 is escaped and the "A" printed.
                for (std::size_t k = 0; k < (length == 0 ? 1 : length); ++k) {
                    appendEscape(out, static_cast<unsigned char>(text[i + k]));
                }
                i += length == 0 ? 1 : length;
            } else if ((length == 2 || length == 3) && changesDirection(codePointOf(text.substr(i, length)))) {
                appendCodePointEscape(out, codePointOf(text.substr(i, length)));
                i += length;
            } else {
                out.append(text.substr(i, length));
                i += length;
            }
        }
    }
}

std::string terminalPath(std::string_view text, bool utf8Terminal) {
    return terminalText(text, utf8Terminal, std::filesystem::path::preferred_separator == '\\');
}

}  // namespace quintolane::cli
