// Cutting a text into lines at CR, LF and CR LF, with no work on the lines themselves.
#include <benchmark/benchmark.h>

#include "bench/core/SampleText.h"
#include "core/LineSplitter.h"

namespace quintolane::bench {

namespace {

template <typename CharT>
void cursor(benchmark::State& state) {
    const SampleText<CharT> sample(LineMix::Realistic, kSampleLines);
    for (auto _ : state) {
        LineCursor<CharT> lines{TextView<CharT>(sample.text)};
        TextView<CharT> line;
        while (lines.next(line)) {
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sample.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
}

template <typename CharT>
void count(benchmark::State& state) {
    const SampleText<CharT> sample(LineMix::Realistic, kSampleLines);
    for (auto _ : state) {
        benchmark::DoNotOptimize(countLines<CharT>(sample.text));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sample.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
}

}  // namespace

BENCHMARK(cursor<char>)->Name("splitter/next/8-bit");
BENCHMARK(cursor<char16_t>)->Name("splitter/next/16-bit");
BENCHMARK(count<char>)->Name("splitter/count/8-bit");
BENCHMARK(count<char16_t>)->Name("splitter/count/16-bit");

}  // namespace quintolane::bench
