#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

// The text file of record identifiers that the tool reads (--only-from, --skip-from) and the
// window's review saves and loads: one identifier a line, "@I12@" or "I12"; a "#" that begins a
// line or follows a blank begins a comment, to the end of the line; blank lines count for nothing.
// UTF-8, with or without a byte-order mark; UTF-16 with its mark is read too.
namespace quintolane {

// The identifiers of such a text, as written, in order. Throws QuintolaneError naming
// `nameForErrors` and the line when a line holds more than one word outside its comment.
[[nodiscard]] std::vector<std::string> parseIdentifierList(std::string_view text,
                                                           const std::filesystem::path& nameForErrors);

// The same for the file at `path`. Throws QuintolaneError naming the file and the reason when it
// cannot be read, and when it is far larger than any list (it is then not one).
[[nodiscard]] std::vector<std::string> readIdentifierList(const std::filesystem::path& path);

// The identifiers of a command-line value, "I1,@I2@": cut at commas, blanks around them dropped,
// empty pieces left out.
[[nodiscard]] std::vector<std::string> splitIdentifiers(std::string_view commaSeparated);

// One line of a list to write: an identifier as written in the file ("@I12@") and what its comment
// says of it (a NAME line), which may be empty.
struct ListedIdentifier {
    std::string identifier;
    std::string comment;
};

// The text of a list: `heading` as comment lines, then one identifier a line with its comment.
// Control characters of comments are left out, so that every entry stays on its line.
[[nodiscard]] std::string identifierListText(std::string_view heading, const std::vector<ListedIdentifier>& entries);

}  // namespace quintolane
