// The line rules alone, line after line over views into one buffer, as the run applies them.
#include <benchmark/benchmark.h>

#include "bench/core/SampleText.h"
#include "core/NameSwapRules.h"

namespace quintolane::bench {

namespace {

// The rules object is made once, before the timed loop, so whatever it keeps between lines carries
// over from one pass of the sample to the next. Filling the sample is outside the loop too, and so
// is not timed.
template <typename CharT>
void rules(benchmark::State& state, LineMix mix) {
    const SampleText<CharT> sample(mix, kSampleLines);
    NameSwapRules<CharT> swap;
    std::size_t rewritten = 0;
    for (auto _ : state) {
        for (const TextView<CharT> line : sample.lines) {
            const LineEffects effects = swap.apply(line);
            if (effects.rewritten) {
                // The new line is read from the rules object, not from the effects; handing its
                // address to the library keeps the compiler from dropping the work as unused.
                benchmark::DoNotOptimize(&swap.rewrittenLine());
                ++rewritten;
            }
        }
    }
    state.SetItemsProcessed(static_cast<std::int64_t>(state.iterations() * sample.lines.size()));
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * sample.text.size() * sizeof(CharT)));
    // The tally runs over all passes, hence the division by passes times lines: 2 passes over 1000
    // lines with 500 rewritten in each give 1000 / 2000 = 0.5.
    state.counters["rewritten"] = benchmark::Counter(static_cast<double>(rewritten) /
                                                     static_cast<double>(state.iterations() * sample.lines.size()));
}

void rulesRealistic8(benchmark::State& state) {
    rules<char>(state, LineMix::Realistic);
}
void rulesNameHeavy8(benchmark::State& state) {
    rules<char>(state, LineMix::NameHeavy);
}
void rulesRealistic16(benchmark::State& state) {
    rules<char16_t>(state, LineMix::Realistic);
}
void rulesNameHeavy16(benchmark::State& state) {
    rules<char16_t>(state, LineMix::NameHeavy);
}

}  // namespace

BENCHMARK(rulesRealistic8)->Name("rules/realistic/8-bit");
BENCHMARK(rulesNameHeavy8)->Name("rules/name-heavy/8-bit");
BENCHMARK(rulesRealistic16)->Name("rules/realistic/16-bit");
BENCHMARK(rulesNameHeavy16)->Name("rules/name-heavy/16-bit");

}  // namespace quintolane::bench
