// The whole pass in memory: encoding check, line count, rules and the CR LF output, without the
// disk. What the command-line tool adds on top of this is reading and writing the file.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/core/SampleGedcom.h"
#include "core/NameSwapRun.h"

namespace quintolane::bench {

namespace {

std::string utf16LittleEndianWithMark(const std::string& bytes) {
    std::string result = "\xFF\xFE";
    result.reserve(2 + bytes.size() * 2);
    for (const char byte : bytes) {
        result.push_back(byte);
        result.push_back('\0');
    }
    return result;
}

void wholePass(benchmark::State& state, const std::string& file, std::size_t lineCount) {
    for (auto _ : state) {
        std::string result = swapNamesInBytes(file);
        benchmark::DoNotOptimize(result.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * lineCount));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * file.size()));
}

void wholePass8(benchmark::State& state) {
    const std::vector<std::string> lines = sampleLines(LineMix::Realistic, 1'000'000);
    wholePass(state, joinedWithCrLf(lines), lines.size());
}

void wholePass16(benchmark::State& state) {
    const std::vector<std::string> lines = sampleLines(LineMix::Realistic, 1'000'000);
    wholePass(state, utf16LittleEndianWithMark(joinedWithCrLf(lines)), lines.size());
}

}  // namespace

BENCHMARK(wholePass8)->Name("swapNamesInBytes/realistic/8-bit")->Unit(benchmark::kMillisecond);
BENCHMARK(wholePass16)->Name("swapNamesInBytes/realistic/16-bit")->Unit(benchmark::kMillisecond);

}  // namespace quintolane::bench
