// Where the time of a run goes, phase by phase, on a real file: loading it (mapping it, finding its
// first NUL and counting its lines), that count again on one thread, cutting it into lines, the
// rules over those lines (these on one thread), then the whole run as the tool makes it, once
// writing nothing and once writing the result to a file. Each figure is the fastest of
// several passes, in wall-clock time, so page faults and system calls are counted as a user of
// the tool would feel them, while passes slowed down by other work on the machine are left out.
// The phases before the whole run are timed on 8-bit text (a 16-bit file is read as bytes).
//
//   quintolane_phase_times FILE.ged [OUTPUT-FOLDER] [PASSES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <vector>

#include "core/LineSplitter.h"
#include "core/NameSwapRules.h"
#include "core/NameSwapRun.h"
#include "core/QuintolaneError.h"
#include "core/RunObserver.h"
#include "core/SourceFile.h"
#include "core/TextSurvey.h"

namespace {

using namespace quintolane;
using Clock = std::chrono::steady_clock;

double fastestSeconds(int passes, const std::function<void()>& pass) {
    std::vector<double> seconds;
    for (int i = 0; i < passes; ++i) {
        const auto start = Clock::now();
        pass();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    return *std::min_element(seconds.begin(), seconds.end());
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        std::fprintf(stderr, "usage: %s FILE.ged [OUTPUT-FOLDER] [PASSES]\n", argv[0]);
        return 2;
    }
    const std::filesystem::path source = argv[1];
    const std::filesystem::path folder = argc > 2 ? argv[2] : std::filesystem::temp_directory_path();
    const int passes = argc > 3 ? std::max(1, std::atoi(argv[3])) : 5;

    try {
        const double load = fastestSeconds(passes, [&] { (void)SourceFile::load(source); });
        SourceFile file = SourceFile::load(source);
        const TextView<char> text(file.textBytes(), file.textSize());
        const std::uint64_t lines = file.lineCount();

        volatile std::uint64_t sink = 0;
        const double count =
            fastestSeconds(passes, [&] { sink = surveyText(text.data(), text.size(), file.encoding(), 1)->lineCount; });
        const double split = fastestSeconds(passes, [&] {
            LineCursor<char> cursor(text);
            TextView<char> line;
            std::uint64_t bytes = 0;
            while (cursor.next(line)) {
                bytes += line.size();
            }
            sink = bytes;
        });
        const double rules = fastestSeconds(passes, [&] {
            NameSwapRules<char> swap;
            LineCursor<char> cursor(text);
            TextView<char> line;
            std::uint64_t rewritten = 0;
            while (cursor.next(line)) {
                rewritten += swap.apply(line).rewritten ? 1 : 0;
            }
            sink = rewritten;
        });
        RunObserver quiet;
        const double dryRun =
            fastestSeconds(passes, [&] { sink = runNameSwap(source, OutputChoice::nothing(), quiet).lineCount; });
        const std::filesystem::path target = folder / "phase-times-output.ged";
        const double fullRun = fastestSeconds(passes, [&] {
            std::filesystem::remove(target);
            sink = runNameSwap(source, OutputChoice::file(target), quiet).lineCount;
        });
        std::filesystem::remove(target);

        const auto row = [&](const char* what, double seconds) {
            std::printf("  %-46s %8.3f s %8.1f ns/line\n", what, seconds, seconds / static_cast<double>(lines) * 1e9);
        };
        std::printf("%s: %llu lines, %.1f MiB, fastest of %d passes\n", source.c_str(),
                    static_cast<unsigned long long>(lines), static_cast<double>(text.size()) / 1048576.0, passes);
        row("load: map, first NUL and line count (threads)", load);
        row("first NUL and line count again, one thread", count);
        row("cut into lines", split);
        row("cut into lines + rules", rules);
        row("whole run, nothing written (--dry-run)", dryRun);
        row("whole run, result written to a file", fullRun);
        row("=> the rules alone", rules - split);
        row("=> write() and the rename", fullRun - dryRun);
    } catch (const QuintolaneError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
