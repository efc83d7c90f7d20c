// Cutting a text into lines at CR, LF and CR LF, with no work on the lines themselves, and counting
// them beforehand.
#include <benchmark/benchmark.h>

#include "bench/core/SampleText.h"
#include "core/LineSplitter.h"
#include "core/TextSurvey.h"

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

// The survey made before the pass: the first NUL and the line count, on one thread.
template <typename CharT>
void count(benchmark::State& state) {
    const SampleText<CharT> sample(LineMix::Realistic, kSampleLines);
    const TextEncoding encoding =
        sizeof(CharT) == 1 ? TextEncoding{} : TextEncoding{TextEncoding::Width::Utf16LittleEndian, false};
    const auto* bytes = reinterpret_cast<const char*>(sample.text.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(surveyText(bytes, sample.text.size() * sizeof(CharT), encoding, 1));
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
