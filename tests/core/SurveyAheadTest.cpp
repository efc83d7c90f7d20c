// A pass that starts while the rest of its source is still read in and counted: the survey on its
// own thread, the observer that is told the count before any progress, and whole runs over files
// larger than the survey's first window, whose text ends early, whose lines end with LF CR, or
// whose first window holds no break.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "core/InterruptCleanup.h"
#include "core/NameSwapRun.h"
#include "core/ProgressAfterCount.h"
#include "core/QuintolaneError.h"
#include "core/SourceFile.h"
#include "core/SurveyAhead.h"
#include "core/TextHelpers.h"
#include "core/TextSurvey.h"
#include "tests/core/FileTestSupport.h"
#include "tests/core/SwapTestSupport.h"

namespace {

using namespace quintolane;
using namespace std::string_literals;
namespace fs = std::filesystem;
using filetest::entries;
using filetest::readFile;
using filetest::TemporaryFolder;
using filetest::writeFile;

constexpr std::size_t kFirstWindow = detail::kFirstSurveyWindowBytes;

// Holds a survey back until the test lets it go.
class Gate {
public:
    void open() {
        const std::lock_guard<std::mutex> lock(m_mutex);
        m_open = true;
        m_opened.notify_all();
    }
    void waitOpen() {
        std::unique_lock<std::mutex> lock(m_mutex);
        m_opened.wait(lock, [this] { return m_open; });
    }

private:
    std::mutex m_mutex;
    std::condition_variable m_opened;
    bool m_open = false;
};

// Every call, in order: "loaded N", "progress N", "stop? N".
class EventLog : public RunObserver {
public:
    explicit EventLog(bool stop = false) : m_stop(stop) {}
    void loaded(std::uint64_t lineCount) override { events.push_back("loaded " + std::to_string(lineCount)); }
    void progress(std::uint64_t lineIndex) override { events.push_back("progress " + std::to_string(lineIndex)); }
    bool stopRequested(std::uint64_t lineIndex) override {
        events.push_back("stop? " + std::to_string(lineIndex));
        return m_stop;
    }
    std::vector<std::string> events;

private:
    bool m_stop;
};

TextSurvey countOf(std::uint64_t lines) {
    TextSurvey survey;
    survey.lineCount = lines;
    return survey;
}

TextSurvey endedAtNul() {
    TextSurvey survey = countOf(3);
    survey.endedAtNul = true;
    return survey;
}

struct CountCase {
    const char* name;
    std::optional<TextSurvey> survey;  // nothing: the source's pages vanished
    bool observerStops;
    std::vector<std::string> before;  // told while the survey is held back
    std::vector<std::string> after;   // told once it is over, and at the pass's end
    bool passAsked;                   // the pass is asked to stop once the survey is over
};

class CountBeforeProgress : public ::testing::TestWithParam<CountCase> {};

// Checkpoints 0 and 2500 come while the survey is held back, 5000 once it is over, then the pass
// ends.
TEST_P(CountBeforeProgress, IsToldBeforeAnyPercentage) {
    const CountCase& row = GetParam();
    Gate gate;
    SurveyAhead ahead([&gate, &row](const std::atomic<bool>&) {
        gate.waitOpen();
        return row.survey;
    });
    EventLog log(row.observerStops);
    ProgressAfterCount counted(log, ahead);
    counted.loaded(0);
    for (const std::uint64_t line : {0, 2500}) {
        counted.progress(line);
        EXPECT_EQ(counted.stopRequested(line), row.observerStops) << line;
    }
    EXPECT_EQ(log.events, row.before);
    log.events.clear();

    gate.open();
    (void)ahead.wait();
    counted.progress(5000);
    EXPECT_EQ(counted.stopRequested(5000), row.observerStops || row.passAsked);
    counted.tellCountIfNotYet();
    EXPECT_EQ(log.events, row.after);
    EXPECT_EQ(counted.stopAsked(), row.observerStops);
}

INSTANTIATE_TEST_SUITE_P(Survey, CountBeforeProgress,
                         ::testing::Values(CountCase{"count_then_progress",
                                                     countOf(7000),
                                                     false,
                                                     {"stop? 0", "stop? 2500"},
                                                     {"loaded 7000", "progress 5000", "stop? 5000"},
                                                     false},
                                           CountCase{"stop_is_asked_before_the_count",
                                                     countOf(7000),
                                                     true,
                                                     {"stop? 0", "stop? 2500"},
                                                     {"loaded 7000", "progress 5000", "stop? 5000"},
                                                     false},
                                           CountCase{"text_ending_at_a_nul_stops_the_pass",
                                                     endedAtNul(),
                                                     false,
                                                     {"stop? 0", "stop? 2500"},
                                                     {"stop? 5000", "loaded 3", "progress 2"},
                                                     true},
                                           CountCase{"vanished_pages_stop_the_pass_untold",
                                                     std::nullopt,
                                                     false,
                                                     {"stop? 0", "stop? 2500"},
                                                     {"stop? 5000"},
                                                     true}),
                         [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

TEST(CountBeforeProgress, IsToldAtTheEndWhenNoCheckpointCameAfterTheSurvey) {
    Gate gate;
    SurveyAhead ahead([&gate](const std::atomic<bool>&) {
        gate.waitOpen();
        return std::optional<TextSurvey>(countOf(42));
    });
    EventLog log;
    ProgressAfterCount counted(log, ahead);
    counted.progress(0);
    gate.open();
    (void)ahead.wait();
    counted.tellCountIfNotYet();
    counted.tellCountIfNotYet();
    EXPECT_EQ(log.events, (std::vector<std::string>{"loaded 42", "progress 0"}));
}

TEST(SurveyAhead, IsAskedToGiveUpAndJoinedWhenLeftEarly) {
    std::atomic<bool> gaveUp{false};
    {
        SurveyAhead ahead([&gaveUp](const std::atomic<bool>& cancelled) {
            while (!cancelled.load()) {
                std::this_thread::yield();
            }
            gaveUp = true;
            return std::optional<TextSurvey>();
        });
        ahead.start();
    }
    EXPECT_TRUE(gaveUp.load());
}

TEST(SurveyAhead, HandsOnWhatTheSurveyThrew) {
    SurveyAhead ahead([](const std::atomic<bool>&) -> std::optional<TextSurvey> { throw std::bad_alloc(); });
    EXPECT_THROW((void)ahead.wait(), std::bad_alloc);
}

// A text of `head`, letters, then `last` as the first window's last units, then `tail`.
struct FirstWindowCase {
    const char* name;
    std::string head;
    std::string last;
    std::string tail;
    std::optional<quintolane::LineBreaks> expected;
};

class FirstWindow : public ::testing::TestWithParam<FirstWindowCase> {};

TEST_P(FirstWindow, TellsHowLinesEndOnlyWhenTheWholeSurveyAgrees) {
    const FirstWindowCase& row = GetParam();
    for (const auto& [wide, bigEndian, mark] :
         {std::tuple{false, false, false}, {true, false, false}, {true, false, true}, {true, true, true}}) {
        const std::size_t windowUnits = kFirstWindow / (wide ? 2 : 1);
        const std::string text =
            row.head + std::string(windowUnits - row.head.size() - row.last.size(), 'x') + row.last + row.tail;
        const std::string bytes = wide ? swaptest::utf16Bytes(text, bigEndian, mark) : text;
        const TextEncoding encoding = detectEncoding(bytes);
        const std::optional<quintolane::LineBreaks> told =
            lineBreaksOfFirstWindow(bytes.data(), bytes.size(), encoding);
        ASSERT_EQ(told, row.expected) << wide << bigEndian << mark;
        if (told) {
            EXPECT_EQ(surveyText(bytes.data(), bytes.size(), encoding, 2)->breaks, *told);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Survey, FirstWindow,
    ::testing::Values(FirstWindowCase{"cr_lf", "0 HEAD\r\n", "", "\r\n0 TRLR\r\n", quintolane::LineBreaks::Usual},
                      FirstWindowCase{"lf_cr", "0 HEAD\n\r", "", "\n\r0 TRLR\n\r", quintolane::LineBreaks::LfCr},
                      FirstWindowCase{"lf_cr_ending_the_window", "0 HEAD", "\n\r", "0 TRLR\n\r",
                                      quintolane::LineBreaks::LfCr},
                      FirstWindowCase{"first_break_is_the_last_unit", "0 HEAD", "\n", "\r0 TRLR\n\r", std::nullopt},
                      FirstWindowCase{"no_break", "0 HEAD", "", "\r\n0 TRLR\r\n", std::nullopt},
                      FirstWindowCase{"nul", "0 HEAD\r\n"s + '\0', "", "\r\n0 TRLR\r\n", std::nullopt},
                      FirstWindowCase{"no_longer_than_the_window", "0 HEAD\n\r", "", "", std::nullopt}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

// Records 1 NAME … 2 GIVN … 2 SURN … with `lineBreak`, to about `bytes` bytes.
std::string records(std::size_t bytes, const std::string& lineBreak) {
    std::string text;
    for (int i = 0; text.size() < bytes; ++i) {
        const std::string n = std::to_string(i);
        text += "0 @I" + n + "@ INDI" + lineBreak + "1 NAME Jean" + n + " /Dupont" + n + "/" + lineBreak +
                "2 GIVN Jean" + n + lineBreak + "2 SURN Dupont" + n + lineBreak;
    }
    return text;
}

// A few MiB of records, made once, when a test first needs them.
const std::string& crLfRecords() {
    static const std::string text = records(3 * kFirstWindow, "\r\n");
    return text;
}

struct LargeRunCase {
    const char* name;
    std::string (*text)();  // 8-bit; also run as UTF-16 of either byte order
    bool refused;           // text follows a NUL
};

class LargeSource : public ::testing::TestWithParam<LargeRunCase> {};

// Lines before the first NUL of `text`, the one it lies on not counted.
std::uint64_t linesBefore(const std::string& text, std::size_t nul) {
    return static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(nul), '\n'));
}

bool isToldCountOrProgress(const std::string& event) {
    return event.starts_with("loaded") || event.starts_with("progress");
}

// The run over the file gives what a run over the same bytes in memory gives, which surveys them
// whole before its pass, with the count told before any progress; a refused file leaves nothing.
TEST_P(LargeSource, GivesWhatASurveyFirstGives) {
    const LargeRunCase& row = GetParam();
    TemporaryFolder folder;
    const fs::path source = folder.path() / "grand.ged";
    const std::string text = row.text();
    const std::size_t nul = text.find('\0');
    for (const int form : {0, 1, 2}) {
        const bool wide = form != 0;
        const std::string bytes = wide ? swaptest::utf16Bytes(text, form == 2, true) : text;
        const std::optional<std::uint64_t> nulOffset =
            nul == std::string::npos ? std::nullopt : std::optional<std::uint64_t>(wide ? 2 + 2 * nul : nul);
        writeFile(source, bytes);
        for (const PassOptions& shape : {PassOptions{1, 1U << 20}, PassOptions{4, 64U << 10}}) {
            const std::string where = std::to_string(form) + " " + std::to_string(shape.threads);
            EventLog log;
            if (row.refused) {
                try {
                    (void)runNameSwap(source, OutputChoice::stampedIn(folder.path()), log, shape);
                    ADD_FAILURE() << "the run went through " << where;
                } catch (const QuintolaneError& error) {
                    EXPECT_EQ(std::string(error.what()),
                              "Le fichier " + quoted(source) + " contient un caractère NUL à l'octet " +
                                  groupThousands(static_cast<std::int64_t>(*nulOffset), " ") + " (ligne " +
                                  groupThousands(static_cast<std::int64_t>(linesBefore(text, nul) + 1), " ") +
                                  ") : ce n'est pas un fichier texte complet ; rien n'a été écrit.")
                        << where;
                }
                EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"grand.ged"}) << where;
                EXPECT_EQ(std::count_if(log.events.begin(), log.events.end(), isToldCountOrProgress), 0) << where;
                continue;
            }
            RuleReport expectedReport;
            const std::string expected = swapNamesInBytes(bytes, &expectedReport, shape);
            const RunResult result = runNameSwap(source, OutputChoice::file(folder.path() / "sortie.ged"), log, shape);
            ASSERT_EQ(readFile(folder.path() / "sortie.ged"), expected) << where;
            EXPECT_EQ(result.report.givnRewritten, expectedReport.givnRewritten) << where;
            EXPECT_EQ(result.nulOffset, nulOffset) << where;
            EXPECT_EQ(entries(folder.path()), (std::vector<std::string>{"grand.ged", "sortie.ged"})) << where;
            const auto loaded = std::find_if(log.events.begin(), log.events.end(), isToldCountOrProgress);
            ASSERT_NE(loaded, log.events.end()) << where;
            EXPECT_EQ(*loaded, "loaded " + std::to_string(result.lineCount)) << where;
            EXPECT_EQ(std::count(loaded + 1, log.events.end(), *loaded), 0) << where;
            fs::remove(folder.path() / "sortie.ged");
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Run, LargeSource,
    ::testing::Values(LargeRunCase{"cr_lf", [] { return crLfRecords(); }, false},
                      LargeRunCase{"lf_cr", [] { return records(3 * kFirstWindow, "\n\r"); }, false},
                      LargeRunCase{"no_break_in_the_first_window",
                                   [] { return std::string(kFirstWindow + 10, 'x') + "\n" + crLfRecords(); }, false},
                      LargeRunCase{"nul_in_a_late_window_then_zeros",
                                   [] { return crLfRecords() + std::string(kFirstWindow, '\0'); }, false},
                      LargeRunCase{"nul_in_a_late_window_then_text",
                                   [] { return crLfRecords() + '\0' + crLfRecords(); }, true}),
    [](const auto& rowInfo) { return std::string(rowInfo.param.name); });

#ifndef _WIN32
// (A file mapped on Windows cannot be cut short.)
TEST(LargeSource, CutShortBeforeItsSurveyEndsGivesNoResult) {
    removeTemporaryFilesOnInterrupt();  // which turns vanished pages into zeros, as the programs do
    TemporaryFolder folder;
    const fs::path source = folder.path() / "grand.ged";
    writeFile(source, crLfRecords());
    SourceFile file = SourceFile::load(source, {}, SourceFile::Survey::FirstWindow);
    ASSERT_TRUE(file.surveyPending());
    fs::resize_file(source, kFirstWindow + 4096);
    RunObserver observer;
    try {
        (void)runNameSwap(std::move(file), OutputChoice::stampedIn(folder.path()), observer, {}, 0);
        ADD_FAILURE() << "the run went through";
    } catch (const QuintolaneError& error) {
        EXPECT_NE(std::string(error.what()).find("le fichier source a changé pendant la lecture"), std::string::npos)
            << error.what();
    }
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"grand.ged"});
}
#endif

// Whether the survey is over by the first checkpoint depends on how soon its thread runs (on a slow
// system it may be): what is told before the count is checked with the survey held back, above.
// Either way, a stop asked there ends the run without a result, and the count is told once.
TEST(LargeSource, StopAskedAtTheFirstCheckpointWritesNothing) {
    TemporaryFolder folder;
    const fs::path source = folder.path() / "grand.ged";
    writeFile(source, crLfRecords());
    EventLog log(true);
    const RunResult result = runNameSwap(source, OutputChoice::stampedIn(folder.path()), log, {4, 64U << 10});
    EXPECT_EQ(result.end, RunResult::End::Stopped);
    const auto firstStop = std::find(log.events.begin(), log.events.end(), "stop? 0");
    ASSERT_NE(firstStop, log.events.end());
    EXPECT_EQ(std::count(firstStop + 1, log.events.end(), "stop? 0"), 0);
    EXPECT_EQ(std::count(log.events.begin(), log.events.end(), "loaded " + std::to_string(result.lineCount)), 1);
    EXPECT_EQ(std::count_if(
                  log.events.begin(), log.events.end(),
                  [](const std::string& event) { return event.rfind("progress ", 0) == 0 && event != "progress 0"; }),
              0);
    EXPECT_EQ(entries(folder.path()), std::vector<std::string>{"grand.ged"});
}

}  // namespace
