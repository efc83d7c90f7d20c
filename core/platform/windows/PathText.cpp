/*
 * Converts paths to UTF-8 text and back through the wide-text helpers, so the ANSI code page plays
 * no part.
 */
#include "core/platform/PathText.h"

#include "core/platform/windows/WideText.h"

namespace quintolane::platform {

std::string pathText(const std::filesystem::path& path) {
    return utf8FromWide(path.native());
}

std::filesystem::path pathFromText(std::string_view text) {
    return std::filesystem::path(wideFromUtf8(text));
}

}  // namespace quintolane::platform
