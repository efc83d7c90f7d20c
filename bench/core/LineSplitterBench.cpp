// Cutting a text into lines at CR, LF and CR LF, with no work on the lines themselves, and counting
// them beforehand; the same for a text that ends its lines with LF CR. Then the skipping cursor,
// which goes over the lines that hold no tag of the rules and stops at the others, by each way of
// marking the blocks.
#include <benchmark/benchmark.h>

#include <algorithm>

#include "bench/core/SampleText.h"
#include "core/BlockMarks.h"
#include "core/LineSplitter.h"
#include "core/SkippingLineCursor.h"
#include "core/TextSurvey.h"

namespace quintolane::bench {

namespace {

// The sample with its lines ended by LF CR rather than CR LF, when asked.
template <typename CharT>
SampleText<CharT> sampleEndedWith(LineBreaks breaks) {
    SampleText<CharT> sample(LineMix::Realistic, kSampleLines);
    if (breaks == LineBreaks::LfCr) {
        for (std::size_t i = 0; i + 1 < sample.text.size(); ++i) {
            if (sample.text[i] == CharT('\r') && sample.text[i + 1] == CharT('\n')) {
                sample.text[i] = CharT('\n');
                sample.text[i + 1] = CharT('\r');
                ++i;
            }
        }
    }
    return sample;
}

template <typename CharT, LineBreaks Breaks = LineBreaks::Usual>
void cursor(benchmark::State& state) {
    const SampleText<CharT> sample = sampleEndedWith<CharT>(Breaks);
    for (auto _ : state) {
        LineCursor<CharT> lines{TextView<CharT>(sample.text), Breaks};
        TextView<CharT> line;
        while (lines.next(line)) {
            benchmark::DoNotOptimize(line.data());
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sample.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
}

// The survey made before the pass: the first NUL and the line count, on one thread.
template <typename CharT, LineBreaks Breaks = LineBreaks::Usual>
void count(benchmark::State& state) {
    const SampleText<CharT> sample = sampleEndedWith<CharT>(Breaks);
    const TextEncoding encoding =
        sizeof(CharT) == 1 ? TextEncoding{} : TextEncoding{TextEncoding::Width::Utf16LittleEndian, false};
    const auto* bytes = reinterpret_cast<const char*>(sample.text.data());
    for (auto _ : state) {
        benchmark::DoNotOptimize(surveyText(bytes, sample.text.size() * sizeof(CharT), encoding, 1));
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sample.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
}

// Skips, then the line that stopped it, to the end, as the skipping pass walks a text while the
// rules hold no structure. Items are the lines gone over or given.
template <typename CharT, detail::MarkingPath Path>
void skipping(benchmark::State& state) {
    const SampleText<CharT> sample = sampleEndedWith<CharT>(LineBreaks::Usual);
    const auto paths = detail::markingPaths();
    if (std::find(paths.begin(), paths.end(), Path) == paths.end()) {
        state.SkipWithError("this processor cannot take that path");
        return;
    }
    for (auto _ : state) {
        detail::SkippingLineCursor<CharT> lines(TextView<CharT>(sample.text), LineBreaks::Usual, false, Path);
        typename detail::SkippingLineCursor<CharT>::Skipped skipped;
        TextView<CharT> line;
        while (lines.skip(skipped) && lines.next(line)) {
            benchmark::DoNotOptimize(line.data());
        }
        benchmark::DoNotOptimize(skipped.lines);
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sample.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
}

}  // namespace

BENCHMARK(cursor<char>)->Name("splitter/next/8-bit");
BENCHMARK(cursor<char16_t>)->Name("splitter/next/16-bit");
BENCHMARK(count<char>)->Name("splitter/count/8-bit");
BENCHMARK(count<char16_t>)->Name("splitter/count/16-bit");
BENCHMARK(cursor<char, LineBreaks::LfCr>)->Name("splitter/next/8-bit/lf-cr");
BENCHMARK(cursor<char16_t, LineBreaks::LfCr>)->Name("splitter/next/16-bit/lf-cr");
BENCHMARK(count<char, LineBreaks::LfCr>)->Name("splitter/count/8-bit/lf-cr");
BENCHMARK(count<char16_t, LineBreaks::LfCr>)->Name("splitter/count/16-bit/lf-cr");
BENCHMARK(skipping<char, detail::MarkingPath::OneByOne>)->Name("splitter/skip/8-bit/one-by-one");
BENCHMARK(skipping<char, detail::MarkingPath::Sse2>)->Name("splitter/skip/8-bit/sse2");
BENCHMARK(skipping<char, detail::MarkingPath::Avx2>)->Name("splitter/skip/8-bit/avx2");
BENCHMARK(skipping<char16_t, detail::MarkingPath::Sse2>)->Name("splitter/skip/16-bit/sse2");
BENCHMARK(skipping<char16_t, detail::MarkingPath::Avx2>)->Name("splitter/skip/16-bit/avx2");

}  // namespace quintolane::bench
