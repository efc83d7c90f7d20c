#!/usr/bin/env bash
# Builds Quintolane three ways and runs every test: the normal build, the AddressSanitizer +
# UndefinedBehaviorSanitizer build, and a short libFuzzer run over loading, the rules and saving.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh test
jobs=$(nproc)
fuzz_seconds=${QUINTOLANE_FUZZ_SECONDS:-60}

echo "== Construction et tests"
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo
cmake --build build -j "$jobs"
ctest --test-dir build --output-on-failure --no-tests=error -j "$jobs"

echo "== Construction et tests avec AddressSanitizer et UndefinedBehaviorSanitizer"
cmake -S . -B build-asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DQUINTOLANE_SANITIZE=ON -DQUINTOLANE_BUILD_BENCH=OFF
cmake --build build-asan -j "$jobs"
ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
LSAN_OPTIONS=suppressions="$PWD/tests/lsan-qt.supp" \
    ctest --test-dir build-asan --output-on-failure --no-tests=error -j "$jobs"

echo "== Fuzzing (${fuzz_seconds} s)"
CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTOLANE_FUZZ=ON \
    -DQUINTOLANE_BUILD_GUI=OFF -DQUINTOLANE_BUILD_BENCH=OFF
cmake --build build-fuzz --target quintolane_fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
./build-fuzz/tests/fuzz/quintolane_fuzz -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
    -artifact_prefix=build-fuzz/ "$corpus" tests/fuzz/corpus 2>&1 | tail -n 12
echo "Fuzzing : aucun défaut trouvé en ${fuzz_seconds} s."
