#pragma once

#include <cstddef>
#include <string>
#include <vector>

// Lines of made-up GEDCOM records for the benchmarks, the same on every run: people with their
// NAME, GIVN and SURN lines (in either order), births, deaths, notes and families.
namespace quintolane::bench {

enum class LineMix {
    Realistic,  // whole records, about one line in six a NAME, GIVN or SURN line
    NameHeavy,  // NAME, GIVN and SURN lines only, with a SEX line now and then
};

// At least `count` lines of the given mix, whole records only.
[[nodiscard]] std::vector<std::string> sampleLines(LineMix mix, std::size_t count);

// The lines joined as a file holds them, each followed by CR LF.
[[nodiscard]] std::string joinedWithCrLf(const std::vector<std::string>& lines);

// The same lines as 16-bit code units (the samples are ASCII and UTF-8; each byte becomes one unit,
// which is all the rules care about).
[[nodiscard]] std::vector<std::u16string> widened(const std::vector<std::string>& lines);
[[nodiscard]] std::u16string widened(const std::string& text);

}  // namespace quintolane::bench
