// Cutting a text into the parts that the threads of a run share: at a line start near each planned
// end, moved a few lines on to a record's start when one is near. Small parts here, so that the
// cut itself is measured rather than the set-up; the second case has no record start at all, which
// makes every cut look as far ahead as it may.
#include <benchmark/benchmark.h>

#include <string>

#include "bench/core/SampleText.h"
#include "core/PartCuts.h"

namespace quintolane::bench {

namespace {

constexpr std::size_t kPartUnits = std::size_t{4} << 10;

template <typename CharT>
void cutRecords(benchmark::State& state) {
    const SampleText<CharT> sample(LineMix::Realistic, kSampleLines);
    std::size_t parts = 0;
    for (auto _ : state) {
        const auto planned = detail::cutIntoParts<CharT>(TextView<CharT>(sample.text), kPartUnits);
        parts = planned.size();
        benchmark::DoNotOptimize(planned.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * parts));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
}

// A long note: continuation lines only, none of which starts a record.
template <typename CharT>
void cutWithoutRecords(benchmark::State& state) {
    std::string bytes;
    while (bytes.size() < (std::size_t{2} << 20)) {
        bytes += "2 CONT Une ligne de note assez ordinaire, sans nom de personne.\r\n";
    }
    Text<CharT> text;
    if constexpr (sizeof(CharT) == 1) {
        text = bytes;
    } else {
        text = widened(bytes);
    }
    std::size_t parts = 0;
    for (auto _ : state) {
        const auto planned = detail::cutIntoParts<CharT>(TextView<CharT>(text), kPartUnits);
        parts = planned.size();
        benchmark::DoNotOptimize(planned.data());
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * parts));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * text.size() * sizeof(CharT)));
}

}  // namespace

BENCHMARK(cutRecords<char>)->Name("cut/records/8-bit");
BENCHMARK(cutRecords<char16_t>)->Name("cut/records/16-bit");
BENCHMARK(cutWithoutRecords<char>)->Name("cut/no-record-start/8-bit");
BENCHMARK(cutWithoutRecords<char16_t>)->Name("cut/no-record-start/16-bit");

}  // namespace quintolane::bench
