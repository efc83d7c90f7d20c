#pragma once

#include <string>
#include <string_view>

namespace quintolane::cli {

// A text taken from a file, made safe to print on a terminal: control characters, which could
// move the cursor, change colours or retitle the window, are written as escapes (\t, \xHH) and a
// backslash is doubled, so that what is shown can be read back without doubt; with
// `backslashesAsTheyAre`, backslashes are shown as they are.
//
// On a UTF-8 terminal, UTF-8 sequences are printed as they are, except those of the C1 controls
// (U+0080 to U+009F) and of the controls that change the direction of the text around them
// (U+061C, U+200E, U+200F, U+202A to U+202E, U+2066 to U+2069), which could make a line read
// otherwise than it is: those are written \u202e; bytes that belong to no sequence are escaped. On
// a terminal of an 8-bit code page, where bytes 0x80 to 0x9F are the C1 controls themselves, those
// are escaped and every other byte is printed (no sequence of a direction control then stays
// whole).
[[nodiscard]] std::string terminalText(std::string_view text, bool utf8Terminal, bool backslashesAsTheyAre = false);

// A file name, or a message that names files, made safe in the same way; where the backslash is
// the path separator (Windows), it is shown as it is, so that C:\Arbres\x.ged reads as the
// user wrote it.
[[nodiscard]] std::string terminalPath(std::string_view text, bool utf8Terminal);

// The same, appended to `out`.
void appendTerminalText(std::string& out, std::string_view text, bool utf8Terminal, bool backslashesAsTheyAre = false);

}  // namespace quintolane::cli
