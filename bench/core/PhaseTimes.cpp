// Where the time of a run goes, phase by phase, on a real 8-bit file: reading it whole, counting
// its lines, cutting it into lines, the rules, the CR LF output kept in memory chunks, and that
// output written to a file. Each figure is the median of several passes, in wall-clock time, so
// page faults and system calls are counted as a user of the tool would feel them.
//
//   quintolane_phase_times FILE.ged [OUTPUT-FOLDER] [PASSES]
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "AtomicOutputFile.h"
#include "LineSplitter.h"
#include "NameSwapRules.h"
#include "OutputStream.h"
#include "QuintolaneError.h"
#include "SourceFile.h"
#include "TextWriter.h"

namespace {

using namespace quintolane;
using Clock = std::chrono::steady_clock;

double medianSeconds(int passes, const std::function<void()>& pass) {
    std::vector<double> seconds;
    for (int i = 0; i < passes; ++i) {
        const auto start = Clock::now();
        pass();
        seconds.push_back(std::chrono::duration<double>(Clock::now() - start).count());
    }
    std::sort(seconds.begin(), seconds.end());
    return seconds[seconds.size() / 2];
}

// The rules over every line, the result of each line going to `stream` with its CR LF.
std::size_t swapInto(TextView<char> text, OutputStream& stream) {
    NameSwapRules<char> rules;
    TextWriter<char> writer(stream, false);
    LineCursor<char> cursor(text);
    TextView<char> line;
    std::size_t rewritten = 0;
    while (cursor.next(line)) {
        const LineEffects effects = rules.apply(line);
        writer.writeLine(effects.rewritten ? rules.rewrittenLine() : line);
        rewritten += effects.rewritten ? 1 : 0;
    }
    stream.flush();
    return rewritten;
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
        const double load = medianSeconds(passes, [&] { (void)SourceFile::load(source); });
        const SourceFile file = SourceFile::load(source);
        const TextView<char> text = cutAtNul<char>(TextView<char>(file.bytes.data(), file.bytes.size()));
        const std::uint64_t lines = countLines<char>(text);

        volatile std::uint64_t sink = 0;
        const double count = medianSeconds(passes, [&] { sink = countLines<char>(text); });
        const double split = medianSeconds(passes, [&] {
            LineCursor<char> cursor(text);
            TextView<char> line;
            std::uint64_t bytes = 0;
            while (cursor.next(line)) {
                bytes += line.size();
            }
            sink = bytes;
        });
        const double rules = medianSeconds(passes, [&] {
            NameSwapRules<char> swap;
            LineCursor<char> cursor(text);
            TextView<char> line;
            std::uint64_t rewritten = 0;
            while (cursor.next(line)) {
                rewritten += swap.apply(line).rewritten ? 1 : 0;
            }
            sink = rewritten;
        });
        const double chunks = medianSeconds(passes, [&] {
            OutputStream nowhere(-1, "(rien)");
            sink = swapInto(text, nowhere);
        });
        const std::filesystem::path target = folder / "phase-times-output.ged";
        const double written = medianSeconds(passes, [&] {
            std::filesystem::remove(target);
            AtomicOutputFile output(folder, target);
            OutputStream stream(output.fd(), target);
            sink = swapInto(text, stream);
            output.commit(target);
        });
        std::filesystem::remove(target);

        const auto row = [&](const char* what, double seconds) {
            std::printf("  %-44s %8.3f s %8.1f ns/line\n", what, seconds,
                        seconds / static_cast<double>(lines) * 1e9);
        };
        std::printf("%s: %llu lines, %.1f MiB, median of %d passes\n", source.c_str(),
                    static_cast<unsigned long long>(lines), static_cast<double>(text.size()) / 1048576.0, passes);
        row("read the whole file", load);
        row("count the lines", count);
        row("cut into lines", split);
        row("cut into lines + rules", rules);
        row("cut + rules + CR LF into 1 MiB chunks", chunks);
        row("cut + rules + chunks written to a file", written);
        row("=> the rules alone (estimate)", rules - split);
        row("=> the output copy (estimate)", chunks - rules);
        row("=> write() to the file (estimate)", written - chunks);
    } catch (const QuintolaneError& error) {
        std::fprintf(stderr, "%s\n", error.what());
        return 1;
    }
    return 0;
}
