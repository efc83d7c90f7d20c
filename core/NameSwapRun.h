#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include "core/RuleReport.h"
#include "core/RunObserver.h"
#include "core/TextEncoding.h"

// One whole run of the name swap without any window: load the source file, apply the rules to
// every line in order with checkpoints for the caller, and save the time-stamped result.
namespace quintolane {

// Where the result goes.
struct OutputChoice {
    enum class Kind : std::uint8_t {
        StampedInFolder,  // "GED" + time stamp + ".ged" in `path`, a folder
        File,             // exactly `path`
        StandardOutput,   // the process's standard output
        Nothing,          // a dry run: the result is made and thrown away
    };

    Kind kind = Kind::StampedInFolder;
    std::filesystem::path path;

    [[nodiscard]] static OutputChoice stampedIn(std::filesystem::path folder) {
        return {Kind::StampedInFolder, std::move(folder)};
    }
    [[nodiscard]] static OutputChoice file(std::filesystem::path target) { return {Kind::File, std::move(target)}; }
    [[nodiscard]] static OutputChoice standardOutput() { return {Kind::StandardOutput, {}}; }
    [[nodiscard]] static OutputChoice nothing() { return {Kind::Nothing, {}}; }
};

// The name of the result for a time stamp: "GED" + stamp + ".ged".
[[nodiscard]] std::string stampedFileName(std::string_view stamp);

struct RunResult {
    enum class End : std::uint8_t { Saved, Stopped };

    End end = End::Saved;
    std::uint64_t lineCount = 0;
    std::string stamp;                      // "_dd-mm-yy_hh-mm-ss", or empty when every line holds SURN
    std::filesystem::path savedPath;        // empty unless a file was saved
    std::uint32_t elapsedMilliseconds = 0;  // loading, rules and saving
    TextEncoding encoding;
    RuleReport report;
};

// How the pass over the lines shares its work, and what it reports. Texts of at least two parts
// are cut into parts that several threads process; what is written, reported and told to the
// observer is the same as with one thread.
struct PassOptions {
    unsigned threads = 0;                          // 0: as many as the machine has, at most 8
    std::size_t partUnits = std::size_t{1} << 20;  // code units a part holds, about
    // The report lists lines (the NAME lines not used…) as well as counting them. Off, it only
    // counts, so that its memory does not grow with the file.
    bool listLines = false;
};

// Runs the name swap over `source`. Throws QuintolaneError, naming the file and the reason, when
// the source cannot be read or holds no line, or when the result cannot be written; nothing is
// left on disk then, and nothing either when the observer asks to stop.
[[nodiscard]] RunResult runNameSwap(const std::filesystem::path& source, const OutputChoice& output,
                                    RunObserver& observer, const PassOptions& options = {});

// The bytes of the result for the bytes of a source file, with the same rules, line breaks and
// encodings. Throws QuintolaneError when the bytes hold no line.
[[nodiscard]] std::string swapNamesInBytes(std::string_view fileBytes, RuleReport* report = nullptr,
                                           const PassOptions& options = {});

}  // namespace quintolane
