#include "core/NameSwapRun.h"

#include <atomic>
#include <bit>
#include <cstring>
#include <ctime>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"
#include "core/OutputStream.h"
#include "core/ProgressAfterCount.h"
#include "core/QuintolaneError.h"
#include "core/ResultDestination.h"
#include "core/SegmentedPass.h"
#include "core/SourceFile.h"
#include "core/SurveyAhead.h"
#include "core/TextEnd.h"
#include "core/TextHelpers.h"
#include "core/TextSurvey.h"
#include "core/TextWriter.h"
#include "core/TickCounter.h"
#include "core/platform/PathText.h"
#include "core/platform/UsableProcessors.h"

namespace quintolane {

namespace {

using detail::PassOutcome;

// The file's code units, read where they lie: bytes for 8-bit text, 16-bit units otherwise, of this
// machine's byte order or of the other (whose units are compared and written as they are).
struct DecodedText {
    TextEncoding encoding;
    LineBreaks breaks = LineBreaks::Usual;
    std::string_view bytes;
    TextView<char16_t> units;
    TextView<SwappedUnit> swappedUnits;
    bool swapped = false;
};

// Which lists the report keeps, from the options; review entries count from `textStart`.
detail::ReportLists listsOf(const PassOptions& options, const void* textStart) noexcept {
    return {options.listLines, options.listChanges, options.review, textStart};
}

// The decision of the run's choice, when it has one.
std::unique_ptr<ChosenRecords> chosenRecordsOf(const PassOptions& options) {
    return options.choice ? std::make_unique<ChosenRecords>(options.choice) : nullptr;
}

// `size` bytes of text that end before any NUL code unit, whose lines end as `breaks` says.
DecodedText decode(const char* data, std::size_t size, const TextEncoding& encoding, LineBreaks breaks,
                   const std::filesystem::path& nameForErrors) {
    DecodedText decoded;
    decoded.encoding = encoding;
    decoded.breaks = breaks;
    if (!encoding.isUtf16()) {
        decoded.bytes = std::string_view(data, size);
        return decoded;
    }
    const std::size_t header = encoding.headerBytes();
    if ((size - header) % 2 != 0) {
        throw QuintolaneError("Le fichier " + quoted(nameForErrors) +
                              " commence comme un texte UTF-16 mais compte un nombre impair d'octets : "
                              "il est tronqué ou ce n'est pas un texte UTF-16.");
    }
    const std::size_t count = (size - header) / 2;
    decoded.swapped = encoding.isOtherByteOrder();
    if (decoded.swapped) {
        decoded.swappedUnits = TextView<SwappedUnit>(reinterpret_cast<const SwappedUnit*>(data + header), count);
    } else {
        decoded.units = TextView<char16_t>(reinterpret_cast<const char16_t*>(data + header), count);
    }
    return decoded;
}

[[noreturn]] void throwNoLine(const std::filesystem::path& nameForErrors) {
    throw QuintolaneError("Le fichier " + quoted(nameForErrors) +
                          " ne contient aucune ligne : il est vide ou commence par un caractère NUL.");
}

// A NUL that text follows: the lines after it would be lost, so the file is refused. The offset
// is the number of bytes before the NUL, as a hexadecimal editor shows it.
void refuseTextAfterNul(bool textAfterNul, std::uint64_t offset, std::uint64_t line,
                        const std::filesystem::path& nameForErrors) {
    if (textAfterNul) {
        throw QuintolaneError("Le fichier " + quoted(nameForErrors) + " contient un caractère NUL à l'octet " +
                              groupThousands(static_cast<std::int64_t>(offset), " ") + " (ligne " +
                              groupThousands(static_cast<std::int64_t>(line), " ") +
                              ") : ce n'est pas un fichier texte complet ; rien n'a été écrit.");
    }
}

// The threads a pass may have, from the options.
unsigned passThreads(const PassOptions& options) noexcept {
    return std::clamp(options.threads != 0 ? options.threads : usableProcessors(), 1U, 8U);
}

unsigned workerCount(const PassOptions& options, std::size_t units) {
    return units < 2 * options.partUnits ? 1 : passThreads(options);
}

// The end and the lines of a text held in memory.
TextSurvey surveyInMemory(const char* data, std::size_t size, const TextEncoding& encoding,
                          const PassOptions& options) {
    return *surveyText(data, size, encoding, passThreads(options));
}

// The text of a decoded file, as a review holds it.
NameSwapReview::Text reviewText(const DecodedText& decoded) noexcept {
    if (!decoded.encoding.isUtf16()) {
        return decoded.bytes;
    }
    if (decoded.swapped) {
        return decoded.swappedUnits;
    }
    return decoded.units;
}

template <typename CharT>
PassOutcome writeResult(TextView<CharT> text, const DecodedText& decoded, OutputStream& stream, RunObserver& observer,
                        std::uint64_t lineCount, RuleReport* report, const PassOptions& options, PassShape& shape,
                        ChosenRecords* chosen, std::vector<std::shared_ptr<void>>* leftovers) {
    TextWriter<CharT> writer(stream);
    if constexpr (sizeof(CharT) == 2) {
        if (decoded.encoding.byteOrderMark) {
            static constexpr CharT kByteOrderMark(0xFEFF);
            writer.writeUnits(TextView<CharT>(&kByteOrderMark, 1));
        }
    }
    observer.loaded(lineCount);
    const unsigned workers = workerCount(options, text.size());
    const auto parts = workers > 1 ? detail::cutIntoParts<CharT>(text, options.partUnits, decoded.breaks)
                                   : std::vector<detail::PlannedPart<CharT>>();
    PassOutcome outcome;
    shape = {};
    if (parts.size() > 1) {
        shape = {parts.size(), workers};
        outcome =
            detail::processInParts<CharT>(parts, decoded.breaks, options.partUnits, stream, observer, report,
                                          listsOf(options, text.data()), workers, chosen, options.skipLines, leftovers);
    } else {
        NameSwapRules<CharT> rules;
        outcome = detail::passOver<CharT>(options.skipLines, text, decoded.breaks, rules, writer, observer, report,
                                          listsOf(options, text.data()), chosen);
    }
    if (!outcome.stopped) {
        stream.finish();
    }
    return outcome;
}

PassOutcome writeDecoded(const DecodedText& decoded, OutputStream& stream, RunObserver& observer,
                         std::uint64_t lineCount, RuleReport* report, const PassOptions& options, PassShape& shape,
                         ChosenRecords* chosen, std::vector<std::shared_ptr<void>>* leftovers = nullptr) {
    if (!decoded.encoding.isUtf16()) {
        return writeResult<char>(decoded.bytes, decoded, stream, observer, lineCount, report, options, shape, chosen,
                                 leftovers);
    }
    return decoded.swapped ? writeResult<SwappedUnit>(decoded.swappedUnits, decoded, stream, observer, lineCount,
                                                      report, options, shape, chosen, leftovers)
                           : writeResult<char16_t>(decoded.units, decoded, stream, observer, lineCount, report, options,
                                                   shape, chosen, leftovers);
}

// What the run's choice and review give, once the pass is over; the review takes the source over.
void finishChoiceAndReview(RunResult& result, const ChosenRecords* chosen, const DecodedText& decoded,
                           const PassOptions& options, SourceFile&& file) {
    if (chosen != nullptr) {
        result.identifiersNotFound = chosen->identifiersNotFound();
    }
    if (options.review) {
        std::vector<ReviewEntry> entries = std::move(result.report.reviewEntries);
        result.report.reviewEntries = {};
        result.review = std::make_shared<NameSwapReview>(reviewText(decoded), decoded.breaks, entries,
                                                         std::make_shared<const SourceFile>(std::move(file)));
    }
}

// Passes the checkpoints on, and ends the run at the first of them after pages of the mapped
// source vanished (it was cut short by another program): what follows would be made of zeros.
class SourceWatch final : public RunObserver {
public:
    SourceWatch(RunObserver& observer, const SourceFile& source) noexcept : m_observer(observer), m_source(source) {}

    void loaded(std::uint64_t lineCount) override { m_observer.loaded(lineCount); }
    void progress(std::uint64_t lineIndex) override {
        if (m_source.cutShortWhileRead()) {
            throw QuintolaneError(sourceChangedMessage(m_source.path()));
        }
        m_observer.progress(lineIndex);
    }
    [[nodiscard]] bool stopRequested(std::uint64_t lineIndex) override { return m_observer.stopRequested(lineIndex); }

private:
    RunObserver& m_observer;
    const SourceFile& m_source;
};

// What a run tells of its source before the pass.
RunResult resultOf(const SourceFile& file) {
    RunResult result;
    result.encoding = file.encoding();
    if (file.endedAtNul()) {
        result.nulOffset = file.textSize();
    }
    result.lineCount = file.lineCount();
    return result;
}

// What a pass made over a source surveyed only once it was over, with what that survey tells.
RunResult withSourceOf(const SourceFile& file, RunResult&& made) {
    RunResult result = resultOf(file);
    result.report = std::move(made.report);
    result.shape = made.shape;
    result.leftovers = std::move(made.leftovers);
    return result;
}

RunResult stoppedRun(RunResult&& result, std::uint32_t startTick) {
    result.end = RunResult::End::Stopped;
    result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return std::move(result);
}

// The result of a whole pass put in place, once the source is known unchanged.
RunResult committedRun(RunResult&& result, const PassOutcome& outcome, ResultDestination& destination,
                       SourceFile&& file, const ChosenRecords* chosen, const DecodedText& decoded,
                       const PassOptions& options, std::uint32_t startTick) {
    if (file.changedSinceLoaded()) {
        throw QuintolaneError(sourceChangedMessage(file.path()));
    }
    result.stamp = outcome.lastStampMoment ? fileStamp(*outcome.lastStampMoment) : std::string();
    result.savedPath = destination.commit(result.stamp, file);
    result.writtenInPlace = destination.writtenInPlace();
    // The mapped source is left to the caller to free; a copy of what a pipe gave goes now, as
    // nothing of the run may be left beside its result once it is told.
    const bool leftToCaller = !options.review && !file.readFromCopy();
    finishChoiceAndReview(result, chosen, decoded, options, std::move(file));
    if (leftToCaller) {
        result.leftovers.push_back(std::make_shared<SourceFile>(std::move(file)));
    }
    result.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return std::move(result);
}

// Takes the survey of a source whose survey was pending, made on another thread (`ahead`) or
// here, and refuses the source as a run that waited for it before its pass would.
void finishSurvey(SourceFile& file, SurveyAhead* ahead) {
    const std::atomic<bool> neverCancelled{false};
    const std::optional<TextSurvey> survey = ahead != nullptr ? ahead->wait() : file.surveyWhole(neverCancelled);
    if (!survey || file.cutShortWhileRead()) {
        throw QuintolaneError(sourceChangedMessage(file.path()));
    }
    file.takeSurvey(*survey);
    refuseTextAfterNul(file.textAfterNul(), file.textSize(), file.nulLine(), file.path());
}

// The run over a source of which only the first window was surveyed: the pass starts at once,
// over the whole file, while the rest is read in and surveyed on a thread of its own, and the
// survey is taken once the pass is over, before anything is put in place. Nothing when that
// survey finds the text ends at a NUL before the end of the file: what the pass made is thrown
// away (such files are rare), and the caller makes it again over the text alone.
std::optional<RunResult> runWhileSurveying(SourceFile& file, const OutputChoice& output, RunObserver& observer,
                                           const PassOptions& options, std::uint32_t startTick) {
    SurveyAhead ahead([&file](const std::atomic<bool>& cancelled) { return file.surveyWhole(cancelled); });
    std::optional<ResultDestination> destination;
    try {
        destination.emplace(output, file);
    } catch (const QuintolaneError&) {
        finishSurvey(file, &ahead);  // what is wrong with the source is told first
        throw;
    }
    if (!destination->takenBackUntilCommitted()) {
        // It became a pipe or a device since it was looked at: the run waits for the survey after all.
        destination.reset();
        finishSurvey(file, &ahead);
        return std::nullopt;
    }
    const std::filesystem::path& source = file.path();
    const DecodedText decoded = decode(file.textBytes(), file.textSize(), file.encoding(), file.lineBreaks(), source);
    RunResult result;
    PassOutcome outcome;
    ProgressAfterCount counted(observer, ahead);
    const std::unique_ptr<ChosenRecords> chosen = chosenRecordsOf(options);
    {
        OutputStream stream(destination->fd(), destination->nameForErrors(), destination->syncedWhenComplete());
        SourceWatch watch(counted, file);
        try {
            outcome = writeDecoded(decoded, stream, watch, 0, &result.report, options, result.shape, chosen.get(),
                                   &result.leftovers);
        } catch (const QuintolaneError&) {
            finishSurvey(file, &ahead);
            if (file.changedSinceLoaded()) {
                throw QuintolaneError(sourceChangedMessage(source));
            }
            throw;
        }
    }
    finishSurvey(file, &ahead);
    if (outcome.stopped && counted.stopAsked()) {
        counted.tellCountIfNotYet();
        return stoppedRun(withSourceOf(file, std::move(result)), startTick);
    }
    if (file.endedAtNul()) {
        return std::nullopt;
    }
    counted.tellCountIfNotYet();
    return committedRun(withSourceOf(file, std::move(result)), outcome, *destination, std::move(file), chosen.get(),
                        decoded, options, startTick);
}

}  // namespace

RunResult runNameSwap(const std::filesystem::path& source, const OutputChoice& output, RunObserver& observer,
                      const PassOptions& options) {
    const std::uint32_t startTick = millisecondTicks();
    // What comes through a pipe is copied to the result's folder, asked only then. Of a mapped
    // file only the start is looked at now: the rest is surveyed while the pass goes on.
    SourceFile file = SourceFile::load(
        source, [&output] { return workFolderFor(output); }, SourceFile::Survey::FirstWindow);
    return runNameSwap(std::move(file), output, observer, options, startTick);
}

RunResult runNameSwap(SourceFile&& file, const OutputChoice& output, RunObserver& observer, const PassOptions& options,
                      std::uint32_t startTick) {
    if (file.surveyPending()) {
        if (ResultDestination::writtenAsItGoes(output)) {
            // What the pass writes there cannot be taken back: it waits for the whole survey.
            finishSurvey(file, nullptr);
        } else if (std::optional<RunResult> result = runWhileSurveying(file, output, observer, options, startTick)) {
            return std::move(*result);
        }
        // Otherwise a NUL ended the text before the end of the file: the pass goes again, over the
        // text alone.
    }
    const std::filesystem::path& source = file.path();
    const DecodedText decoded = decode(file.textBytes(), file.textSize(), file.encoding(), file.lineBreaks(), source);

    RunResult result = resultOf(file);
    if (file.cutShortWhileRead()) {
        throw QuintolaneError(sourceChangedMessage(source));
    }
    refuseTextAfterNul(file.textAfterNul(), file.textSize(), file.nulLine(), source);
    if (result.lineCount == 0) {
        throwNoLine(source);
    }

    ResultDestination destination(output, file);
    OutputStream stream(destination.fd(), destination.nameForErrors(), destination.syncedWhenComplete());
    SourceWatch watch(observer, file);
    const std::unique_ptr<ChosenRecords> chosen = chosenRecordsOf(options);
    PassOutcome outcome;
    try {
        outcome = writeDecoded(decoded, stream, watch, result.lineCount, &result.report, options, result.shape,
                               chosen.get(), &result.leftovers);
    } catch (const QuintolaneError&) {
        // Writing straight from vanished pages fails as a bad address: the source is the reason.
        if (file.changedSinceLoaded()) {
            throw QuintolaneError(sourceChangedMessage(source));
        }
        throw;
    }
    if (outcome.stopped) {
        return stoppedRun(std::move(result), startTick);
    }
    return committedRun(std::move(result), outcome, destination, std::move(file), chosen.get(), decoded, options,
                        startTick);
}

RunResult runNameSwapInto(const std::filesystem::path& source, const std::filesystem::path& nameForErrors, int outputFd,
                          const std::filesystem::path& outputForErrors, RunObserver& observer,
                          const PassOptions& options) {
    const std::uint32_t startTick = millisecondTicks();
    SourceFile file = SourceFile::load(source);
    const DecodedText decoded =
        decode(file.textBytes(), file.textSize(), file.encoding(), file.lineBreaks(), nameForErrors);
    RunResult run;
    run.encoding = decoded.encoding;
    if (file.endedAtNul()) {
        run.nulOffset = file.textSize();
    }
    run.lineCount = file.lineCount();
    refuseTextAfterNul(file.textAfterNul(), file.textSize(), file.nulLine(), nameForErrors);
    if (run.lineCount == 0) {
        throwNoLine(nameForErrors);
    }
    OutputStream stream(outputFd, outputForErrors);
    const std::unique_ptr<ChosenRecords> chosen = chosenRecordsOf(options);
    const PassOutcome outcome =
        writeDecoded(decoded, stream, observer, run.lineCount, &run.report, options, run.shape, chosen.get());
    if (file.changedSinceLoaded()) {
        throw QuintolaneError(sourceChangedMessage(nameForErrors));
    }
    if (outcome.stopped) {
        run.end = RunResult::End::Stopped;
    } else {
        run.stamp = outcome.lastStampMoment ? fileStamp(*outcome.lastStampMoment) : std::string();
        finishChoiceAndReview(run, chosen.get(), decoded, options, std::move(file));
    }
    run.elapsedMilliseconds = elapsedTicks(startTick, millisecondTicks());
    return run;
}

std::string swapNamesInBytes(std::string_view fileBytes, RuleReport* report, const PassOptions& options) {
    // 16-bit units are read where they lie, so the bytes are copied to a place aligned for them.
    std::u16string storage((fileBytes.size() + 1) / 2, u'\0');
    char* data = reinterpret_cast<char*>(storage.data());
    std::memcpy(data, fileBytes.data(), fileBytes.size());
    const TextEncoding encoding = detectEncoding(fileBytes);
    const TextSurvey survey = surveyInMemory(data, fileBytes.size(), encoding, options);
    // A name for messages, made from UTF-8 as every name of the program's texts is.
    const std::filesystem::path inMemory = platform::pathFromText("(mémoire)");
    const DecodedText decoded = decode(data, survey.textSize, encoding, survey.breaks, inMemory);
    const std::uint64_t lineCount = survey.lineCount;
    refuseTextAfterNul(survey.textAfterNul, survey.textSize, survey.nulLine, inMemory);
    if (lineCount == 0) {
        throwNoLine(inMemory);
    }
    std::string result;
    OutputStream stream(result);
    RunObserver silent;
    RuleReport ignored;
    PassShape shape;
    const std::unique_ptr<ChosenRecords> chosen = chosenRecordsOf(options);
    (void)writeDecoded(decoded, stream, silent, lineCount, report != nullptr ? report : &ignored, options, shape,
                       chosen.get());
    return result;
}

std::shared_ptr<NameSwapReview> reviewNameSwapInBytes(std::string_view fileBytes, const PassOptions& options) {
    // Kept by the review, aligned for 16-bit units.
    auto storage = std::make_shared<std::u16string>((fileBytes.size() + 1) / 2, u'\0');
    char* data = reinterpret_cast<char*>(storage->data());
    std::memcpy(data, fileBytes.data(), fileBytes.size());
    const TextEncoding encoding = detectEncoding(fileBytes);
    const TextSurvey survey = surveyInMemory(data, fileBytes.size(), encoding, options);
    const DecodedText decoded = decode(data, survey.textSize, encoding, survey.breaks, "(mémoire)");
    refuseTextAfterNul(survey.textAfterNul, survey.textSize, survey.nulLine, "(mémoire)");
    if (survey.lineCount == 0) {
        throwNoLine("(mémoire)");
    }
    PassOptions reviewing = options;
    reviewing.review = true;
    OutputStream nowhere(-1, "(mémoire)");
    RunObserver silent;
    RuleReport report;
    PassShape shape;
    const std::unique_ptr<ChosenRecords> chosen = chosenRecordsOf(reviewing);
    (void)writeDecoded(decoded, nowhere, silent, survey.lineCount, &report, reviewing, shape, chosen.get());
    auto review = std::make_shared<NameSwapReview>(reviewText(decoded), decoded.breaks, report.reviewEntries, nullptr);
    review->keep(std::move(storage));
    return review;
}

}  // namespace quintolane
