// Feeds arbitrary bytes through loading, the rules and saving, and checks what must hold for any
// file: no crash, as many lines out as in, every line ending with CR LF, and every line that is not
// a rewritten GIVN or SURN line copied unchanged. The plain pass, one line after the other in one
// thread, gives the expected result; the skipping pass in one thread, the threaded pass cut into
// tiny parts, and a real file loaded and saved by a whole run (both skipping) must give exactly
// that, report included. Line by line, the quick looks of the rules must agree with the full rule.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/RunObserver.h"
#include "core/TextEncoding.h"
#include "tests/core/RuleRoutes.h"

namespace {

using namespace quintolane;

template <typename CharT>
using Lines = std::vector<std::basic_string<CharT>>;

// A plain, one-unit-at-a-time reading of the line-break rules, independent of the run's own: a
// text whose first break is LF followed by CR takes LF CR as one break as well as CR LF.
template <typename CharT>
Lines<CharT> splitLines(std::basic_string_view<CharT> text) {
    Lines<CharT> lines;
    std::basic_string<CharT> current;
    bool open = false;
    std::optional<bool> lfCr;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const CharT unit = text[i];
        if (unit == CharT(0)) {
            break;
        }
        if (unit == CharT('\r') || unit == CharT('\n')) {
            lines.push_back(current);
            current.clear();
            open = false;
            const CharT next = i + 1 < text.size() ? text[i + 1] : CharT(0);
            if (!lfCr) {
                lfCr = unit == CharT('\n') && next == CharT('\r');
            }
            if ((unit == CharT('\r') && next == CharT('\n')) || (*lfCr && unit == CharT('\n') && next == CharT('\r'))) {
                ++i;
            }
        } else {
            current.push_back(unit);
            open = true;
        }
    }
    if (open) {
        lines.push_back(current);
    }
    return lines;
}

template <typename CharT>
std::basic_string<CharT> unitsOf(std::string_view bytes, bool bigEndian) {
    std::basic_string<CharT> units;
    if constexpr (sizeof(CharT) == 1) {
        units.assign(bytes);
    } else {
        for (std::size_t i = 0; i + 1 < bytes.size(); i += 2) {
            const auto first = static_cast<unsigned char>(bytes[i]);
            const auto second = static_cast<unsigned char>(bytes[i + 1]);
            units.push_back(static_cast<CharT>(bigEndian ? (first << 8) | second : (second << 8) | first));
        }
    }
    return units;
}

template <typename CharT>
bool holds(const std::basic_string<CharT>& text, const char* ascii) {
    const std::basic_string<CharT> needle(ascii, ascii + 4);
    return text.find(needle) != std::basic_string<CharT>::npos;
}

// Only a line that holds GIVN or SURN may change, and then a line whose level (the text before its
// first blank) is a number keeps it in front.
template <typename CharT>
bool isRewriteOf(const std::basic_string<CharT>& in, const std::basic_string<CharT>& out) {
    if (!holds(in, "GIVN") && !holds(in, "SURN")) {
        return false;
    }
    const std::size_t blank = in.find(CharT(' '));
    if (blank == std::basic_string<CharT>::npos || blank == 0) {
        return true;
    }
    for (std::size_t i = 0; i < blank; ++i) {
        if (in[i] < CharT('0') || in[i] > CharT('9')) {
            return true;
        }
    }
    return out.compare(0, blank, in, 0, blank) == 0;
}

template <typename CharT>
void check(std::string_view source, std::string_view result, const TextEncoding& encoding) {
    const bool bigEndian = encoding.width == TextEncoding::Width::Utf16BigEndian;
    const std::size_t header = encoding.headerBytes();
    if (result.substr(0, header) != source.substr(0, header)) {
        std::abort();
    }
    const auto in = unitsOf<CharT>(source.substr(header), bigEndian);
    const auto out = unitsOf<CharT>(result.substr(header), bigEndian);
    const Lines<CharT> inLines = splitLines<CharT>(in);

    // The result is exactly its lines, each followed by CR LF.
    std::basic_string<CharT> rebuilt;
    Lines<CharT> outLines;
    std::size_t start = 0;
    for (std::size_t at = out.find(CharT('\r')); at != std::basic_string<CharT>::npos;
         at = out.find(CharT('\r'), start)) {
        if (at + 1 >= out.size() || out[at + 1] != CharT('\n')) {
            break;
        }
        outLines.push_back(out.substr(start, at - start));
        start = at + 2;
    }
    if (start != out.size() || outLines.size() != inLines.size()) {
        std::abort();
    }
    for (std::size_t i = 0; i < inLines.size(); ++i) {
        if (inLines[i] != outLines[i] && !isRewriteOf(inLines[i], outLines[i])) {
            std::abort();
        }
    }
}

// Whether the bytes must be refused, read plainly: no line before the first NUL unit, anything but
// NUL bytes after a NUL that text comes before, or 16-bit text of an odd number of bytes.
bool mustBeRefused(std::string_view source) {
    const TextEncoding encoding = detectEncoding(source);
    const std::size_t header = encoding.headerBytes();
    const std::size_t unit = encoding.isUtf16() ? 2 : 1;
    std::size_t nul = source.size();
    for (std::size_t i = header; i + unit <= source.size(); i += unit) {
        if (source[i] == '\0' && (unit == 1 || source[i + 1] == '\0')) {
            nul = i;
            break;
        }
    }
    if (nul == header) {
        return true;
    }
    if (nul < source.size()) {
        return source.find_first_not_of('\0', nul + unit) != std::string_view::npos;
    }
    return (source.size() - header) % unit != 0;
}

bool sameReport(const RuleReport& a, const RuleReport& b) {
    if (a.nameLinesUsed != b.nameLinesUsed || a.givnRewritten != b.givnRewritten ||
        a.surnRewritten != b.surnRewritten || a.unusedNameLineCount != b.unusedNameLineCount ||
        a.unusedNameLines.size() != b.unusedNameLines.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.unusedNameLines.size(); ++i) {
        const UnusedNameLine& x = a.unusedNameLines[i];
        const UnusedNameLine& y = b.unusedNameLines[i];
        if (x.lineNumber != y.lineNumber || x.reason != y.reason || x.text != y.text) {
            return false;
        }
    }
    return true;
}

// The result in memory with `options`, or nothing when the bytes are refused.
std::optional<std::string> swapped(std::string_view source, RuleReport& report, const PassOptions& options) {
    try {
        return swapNamesInBytes(source, &report, options);
    } catch (const QuintolaneError&) {
        return std::nullopt;
    }
}

// A folder of this process for the file round trip, in memory where the system has it, removed
// when the fuzzer ends.
class ScratchFolder {
public:
    ScratchFolder() {
        const std::filesystem::path base =
            std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : std::filesystem::temp_directory_path();
        m_path = base / ("quintolane-fuzz-" + std::to_string(::getpid()));
        std::filesystem::create_directories(m_path);
    }
    ~ScratchFolder() {
        std::error_code ignored;
        std::filesystem::remove_all(m_path, ignored);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;
    [[nodiscard]] const std::filesystem::path& path() const noexcept { return m_path; }

private:
    std::filesystem::path m_path;
};

const std::filesystem::path& scratchFolder() {
    static const ScratchFolder folder;
    return folder.path();
}

// The result of a whole run from a file to a file, or nothing when the run refuses the source.
std::optional<std::string> swappedThroughFiles(std::string_view source, RuleReport& report) {
    const std::filesystem::path input = scratchFolder() / "source.ged";
    const std::filesystem::path output = scratchFolder() / "resultat.ged";
    std::ofstream(input, std::ios::binary | std::ios::trunc)
        .write(source.data(), static_cast<std::streamsize>(source.size()));
    RunObserver quiet;
    PassOptions options;
    options.listLines = true;
    try {
        report = runNameSwap(input, OutputChoice::file(output), quiet, options).report;
    } catch (const QuintolaneError&) {
        return std::nullopt;
    }
    std::ostringstream bytes;
    bytes << std::ifstream(output, std::ios::binary).rdbuf();
    return bytes.str();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view source(reinterpret_cast<const char*>(data), size);
    PassOptions single;
    single.threads = 1;
    single.listLines = true;
    single.skipLines = false;
    RuleReport report;
    const std::optional<std::string> expected = swapped(source, report, single);

    PassOptions skipping = single;
    skipping.skipLines = true;
    RuleReport skippingReport;
    const std::optional<std::string> fromSkips = swapped(source, skippingReport, skipping);
    if (fromSkips != expected || !sameReport(skippingReport, report)) {
        std::abort();
    }

    // Parts of one to a few dozen units, cut wherever the lines fall, among two to four threads.
    PassOptions parted = skipping;
    parted.threads = 2 + static_cast<unsigned>(size % 3);
    parted.partUnits = 1 + (size == 0 ? 0 : data[size / 2] % 48);
    RuleReport partedReport;
    const std::optional<std::string> fromParts = swapped(source, partedReport, parted);
    if (fromParts != expected || !sameReport(partedReport, report)) {
        std::abort();
    }
    RuleReport fileReport;
    const std::optional<std::string> fromFiles = swappedThroughFiles(source, fileReport);
    if (fromFiles != expected || (expected && !sameReport(fileReport, report))) {
        std::abort();
    }
    if (expected.has_value() == mustBeRefused(source)) {
        std::abort();
    }
    if (!expected) {
        return 0;  // no line, text after a NUL, or 16-bit text with an odd byte: refused
    }
    const std::string& result = *expected;
    const TextEncoding encoding = detectEncoding(source);
    if (encoding.isUtf16()) {
        check<char16_t>(source, result, encoding);
        const bool bigEndian = encoding.width == TextEncoding::Width::Utf16BigEndian;
        const auto units = unitsOf<char16_t>(source.substr(encoding.headerBytes()), bigEndian);
        if (ruleroutes::firstDifference<char16_t>(splitLines<char16_t>(units))) {
            std::abort();
        }
    } else {
        check<char>(source, result, encoding);
        if (ruleroutes::firstDifference<char>(splitLines<char>(source.substr(encoding.headerBytes())))) {
            std::abort();
        }
    }
    return 0;
}
