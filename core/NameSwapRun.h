#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/NameSwapReview.h"
#include "core/OutputChoice.h"
#include "core/OutputTarget.h"
#include "core/RecordChoice.h"
#include "core/RuleReport.h"
#include "core/RunObserver.h"
#include "core/SourceFile.h"
#include "core/TextEncoding.h"

// One whole run of the name swap without any window: load the source file, apply the rules to
// every line in order with checkpoints for the caller, and save the time-stamped result.
namespace quintolane {

// How the pass shared its work: the parts it cut the text into (1 when it did not cut it) and the
// threads that processed them, the one that writes included.
struct PassShape {
    std::size_t parts = 1;
    unsigned threads = 1;
};

struct RunResult {
    enum class End : std::uint8_t { Saved, Stopped };

    End end = End::Saved;
    std::uint64_t lineCount = 0;
    std::string stamp;                // "_dd-mm-yy_hh-mm-ss", or empty when every line holds SURN
    std::filesystem::path savedPath;  // where the result went, empty for standard output and dry runs
    // Set when an existing file at the chosen path was written in place rather than replaced whole.
    std::optional<InPlaceReason> writtenInPlace;
    std::uint32_t elapsedMilliseconds = 0;  // loading, rules and saving
    TextEncoding encoding;
    RuleReport report;
    PassShape shape;
    // Set when NUL bytes padded the end of the file: the number of bytes of text before them. They
    // are not written.
    std::optional<std::uint64_t> nulOffset;
    // With PassOptions::review: the records the run changes, which keeps the text mapped.
    std::shared_ptr<NameSwapReview> review;
    // With PassOptions::choice: the identifiers it names that no record of the file has,
    // normalised (without "@").
    std::vector<std::string> identifiersNotFound;
    // What the run holds but no longer needs (the mapped source, the memory of its parts): freeing
    // it takes a while after a big file, so whoever tells the result may tell it first, and let
    // these go after.
    std::vector<std::shared_ptr<void>> leftovers;
};

// How the pass over the lines shares its work, and what it reports. Texts of at least two parts
// are cut into parts that several threads process; what is written, reported and told to the
// observer is the same as with one thread.
struct PassOptions {
    unsigned threads = 0;                          // 0: one per processor the process may run on, at most 8
    std::size_t partUnits = std::size_t{1} << 20;  // code units a part holds, about
    // The report lists the NAME lines not used as well as counting them. Off, it only counts, so
    // that its memory does not grow with the file.
    bool listLines = false;
    // The report lists every rewritten line, before and after (RuleReport::rewrittenLines). Off
    // unless asked: a big file has millions of them.
    bool listChanges = false;
    // The records whose lines the run may rewrite; none: every record. The rules run over every
    // line all the same, and the lines of the others are written as they are.
    std::shared_ptr<const RecordChoice> choice = nullptr;
    // The run gives the review of the records it changes (RunResult::review).
    bool review = false;
    // Lines that hold none of the rules' tags are gone over without looking at them one by one (see
    // SkippingPass.h). Off, every line takes the plain pass, which gives the same result.
    bool skipLines = true;
};

// Runs the name swap over `source`. Throws QuintolaneError, naming the file and the reason, when
// the source cannot be read, holds no line, holds a NUL followed by anything but NUL bytes (with
// the NUL's offset and line), or changes while it is read, or when the result cannot be written;
// nothing is left on disk then, and nothing either when the observer asks to stop.
[[nodiscard]] RunResult runNameSwap(const std::filesystem::path& source, const OutputChoice& output,
                                    RunObserver& observer, const PassOptions& options = {});

// The same over a source already loaded (a pipe whose first bytes were looked at, an archive's
// text), which the run takes over; the elapsed time counts from `startTick` (millisecondTicks()).
[[nodiscard]] RunResult runNameSwap(SourceFile&& source, const OutputChoice& output, RunObserver& observer,
                                    const PassOptions& options, std::uint32_t startTick);

// The pass of runNameSwap over the text file `source` (gedcom.ged taken out of an archive), its
// result written to `outputFd` as it comes (nowhere when -1) and left there: nothing is synced or
// put in place, so savedPath stays empty. Messages name the text `nameForErrors` and the output
// `outputForErrors`. Throws QuintolaneError as runNameSwap does.
[[nodiscard]] RunResult runNameSwapInto(const std::filesystem::path& source, const std::filesystem::path& nameForErrors,
                                        int outputFd, const std::filesystem::path& outputForErrors,
                                        RunObserver& observer, const PassOptions& options = {});

// The bytes of the result for the bytes of a source file, with the same rules, line breaks and
// encodings. Throws QuintolaneError when the bytes hold no line. With PassOptions::review the
// report's review entries count their places from the first unit of the text.
[[nodiscard]] std::string swapNamesInBytes(std::string_view fileBytes, RuleReport* report = nullptr,
                                           const PassOptions& options = {});

// The review of the bytes of a source file (see NameSwapReview), which keeps a copy of them.
// Throws QuintolaneError when the bytes hold no line.
[[nodiscard]] std::shared_ptr<NameSwapReview> reviewNameSwapInBytes(std::string_view fileBytes,
                                                                    const PassOptions& options = {});

}  // namespace quintolane
