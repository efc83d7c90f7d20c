/*
 * Turns text into record identifiers and back. A list file goes through readIdentifierList, which
 * gathers its bytes, has them made UTF-8 and hands them to parseIdentifierList. A command-line
 * value takes the separate path of splitIdentifiers, which knows no comments and accepts blanks
 * inside a piece. identifierListText does the reverse of the parser. The functions share no state,
 * and identifiers are neither checked for form nor rid of duplicates.
 */
#include "core/IdentifierList.h"

#include <cstdint>

#include "core/FileDescriptor.h"
#include "core/QuintolaneError.h"
#include "core/TextHelpers.h"
#include "core/Utf16.h"
#include "core/platform/FileAccess.h"
#include "core/platform/PlacedFileAccess.h"
#include "core/platform/SystemError.h"

namespace quintolane {

namespace {

// A list names a record a line: one of many megabytes is no list.
constexpr std::size_t kLargestList = std::size_t{64} << 20;

// CR and LF are not counted as blanks: the parser has already cut the lines at them.
bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t' || c == '\v' || c == '\f';
}

// The text of a list in UTF-8: a UTF-8 byte-order mark dropped, UTF-16 with its mark turned.
std::string utf8Text(std::string bytes) {
    if (bytes.starts_with("\xEF\xBB\xBF")) {
        return bytes.substr(3);
    }
    const bool littleEndian = bytes.starts_with("\xFF\xFE");
    if (!littleEndian && !bytes.starts_with("\xFE\xFF")) {
        return bytes;
    }
    std::u16string units;
    units.reserve(bytes.size() / 2);
    // Starts past the two bytes of the mark; an odd last byte is dropped. The bytes FF FE 49 00 31
    // 00 give the units 0x49 and 0x31, "I1".
    for (std::size_t i = 2; i + 1 < bytes.size(); i += 2) {
        // Without the unsigned cast, a byte of 0x80 or more could be negative and spill ones into
        // the other half of the unit.
        const auto first = static_cast<unsigned char>(bytes[i]);
        const auto second = static_cast<unsigned char>(bytes[i + 1]);
        units.push_back(static_cast<char16_t>(littleEndian ? first | (second << 8) : (first << 8) | second));
    }
    return utf8FromUtf16(units);
}

}  // namespace

std::vector<std::string> parseIdentifierList(std::string_view text, const std::filesystem::path& nameForErrors) {
    std::vector<std::string> identifiers;
    std::uint64_t lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find_first_of("\r\n");
        std::string_view line = text.substr(0, end);
        if (end == std::string_view::npos) {
            text = {};
        } else {
            // CR LF must count as one break, or the line numbers in errors would run ahead. For
            // "a\r\nb", `end` is 1 and three characters go, leaving "b".
            const bool pair = text[end] == '\r' && end + 1 < text.size() && text[end + 1] == '\n';
            text.remove_prefix(end + (pair ? 2 : 1));
        }
        for (std::size_t i = 0; i < line.size(); ++i) {
            // A "#" inside a word belongs to it: "I1#2" stays whole, while "I1 #2" is cut to "I1
            // ".
            if (line[i] == '#' && (i == 0 || isBlank(line[i - 1]))) {
                line = line.substr(0, i);
                break;
            }
        }
        std::size_t start = 0;
        while (start < line.size() && isBlank(line[start])) {
            ++start;
        }
        std::size_t wordEnd = start;
        while (wordEnd < line.size() && !isBlank(line[wordEnd])) {
            ++wordEnd;
        }
        // Blank and comment-only lines give nothing, but they have been counted, so a later error
        // still names the right line.
        if (start == wordEnd) {
            continue;
        }
        // Only blanks may follow the word. In "I1 I2" the word ends at 2, and the "I" at 3 makes
        // the whole list fail.
        for (std::size_t i = wordEnd; i < line.size(); ++i) {
            if (!isBlank(line[i])) {
                throw QuintolaneError("La liste " + quoted(nameForErrors) + " a plus d'un mot à la ligne " +
                                      groupThousands(static_cast<std::int64_t>(lineNumber), " ") +
                                      " : elle doit donner un seul identifiant par ligne (un commentaire commence "
                                      "par #).");
            }
        }
        identifiers.emplace_back(line.substr(start, wordEnd - start));
    }
    return identifiers;
}

std::vector<std::string> readIdentifierList(const std::filesystem::path& path) {
    const FileDescriptor fd(platform::openForReading(path));
    if (!fd.isOpen()) {
        throw fileError("Impossible d'ouvrir la liste", path, platform::lastSystemError());
    }
    std::string bytes;
    char chunk[64 << 10];
    for (;;) {
        const std::int64_t got = file_access::readSome(fd.get(), chunk, sizeof chunk);
        if (got < 0) {
            throw fileError("Impossible de lire la liste", path, platform::lastSystemError());
        }
        if (got == 0) {
            break;
        }
        bytes.append(chunk, static_cast<std::size_t>(got));
        // Checked after each chunk, so an endless input is given up at most one chunk past the
        // limit. A list of exactly 64 MiB still passes.
        if (bytes.size() > kLargestList) {
            throw QuintolaneError("La liste " + quoted(path) +
                                  " dépasse 64 Mo : ce n'est pas une liste d'identifiants.");
        }
    }
    return parseIdentifierList(utf8Text(std::move(bytes)), path);
}

std::vector<std::string> splitIdentifiers(std::string_view commaSeparated) {
    std::vector<std::string> identifiers;
    while (true) {
        const std::size_t comma = commaSeparated.find(',');
        std::string_view piece = commaSeparated.substr(0, comma);
        while (!piece.empty() && isBlank(piece.front())) {
            piece.remove_prefix(1);
        }
        while (!piece.empty() && isBlank(piece.back())) {
            piece.remove_suffix(1);
        }
        // "I1,,I2," is cut into "I1", "", "I2" and "", of which two are kept; an empty value gives
        // an empty result.
        if (!piece.empty()) {
            identifiers.emplace_back(piece);
        }
        if (comma == std::string_view::npos) {
            return identifiers;
        }
        commaSeparated.remove_prefix(comma + 1);
    }
}

std::string identifierListText(std::string_view heading, const std::vector<ListedIdentifier>& entries) {
    const auto withoutControls = [](std::string_view text) {
        std::string kept;
        kept.reserve(text.size());
        for (const char c : text) {
            // The unsigned cast keeps UTF-8 bytes of 0x80 and above where char is signed. Dropping
            // CR and LF matters most: the rest of a comment would otherwise be read back as an
            // identifier.
            if (static_cast<unsigned char>(c) >= 0x20 || c == '\t') {
                kept += c;
            }
        }
        return kept;
    };
    std::string text;
    while (!heading.empty()) {
        const std::size_t end = heading.find('\n');
        text += "# " + withoutControls(heading.substr(0, end)) + "\n";
        // A final LF adds no line, but an empty line inside the heading is kept as a bare "# ".
        heading.remove_prefix(end == std::string_view::npos ? heading.size() : end + 1);
    }
    for (const ListedIdentifier& entry : entries) {
        text += withoutControls(entry.identifier);
        if (!entry.comment.empty()) {
            // The blanks before "#" are needed: right after the identifier, the parser would take
            // it as part of the word.
            text += "  # " + withoutControls(entry.comment);
        }
        text += '\n';
    }
    return text;
}

}  // namespace quintolane
