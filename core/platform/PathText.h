#pragma once

#include <filesystem>
#include <string>
#include <string_view>

// Paths as the program's texts hold them. On POSIX a path is the bytes the file system has, shown
// as they are; on Windows it is UTF-16, and texts hold it as UTF-8, never in the ANSI code page,
// which cannot write most names ("Łódź.ged", "家谱.ged").
namespace quintolane::platform {

[[nodiscard]] std::string pathText(const std::filesystem::path& path);

[[nodiscard]] std::filesystem::path pathFromText(std::string_view text);

}  // namespace quintolane::platform
