#!/usr/bin/env bash
# Builds Quintolane in every way it is built and runs every test: the format of every C++ file,
# the CI build with warnings as errors, AddressSanitizer + UndefinedBehaviorSanitizer, ThreadSanitizer
# over the core, a build without the window, the program as a user builds it with the test libraries
# hidden, the Debian package with its checks, and a short libFuzzer run over loading, the rules and
# saving. Every test program runs once whole besides its cases one by one.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh test
export CTEST_PARALLEL_LEVEL=${CTEST_PARALLEL_LEVEL:-$(nproc)}
fuzz_seconds=${QUINTOLANE_FUZZ_SECONDS:-60}

echo "== Mise en forme (clang-format)"
bash scripts/check-format.sh

for workflow in ci asan tsan nogui run-check; do
    echo "== cmake --workflow --preset $workflow"
    cmake --workflow --preset "$workflow"
done

echo "== Paquet Debian"
bash scripts/check-package.sh

echo "== Fuzzing (${fuzz_seconds} s)"
cmake --workflow --preset fuzz
corpus=$(mktemp -d)
trap 'rm -rf "$corpus"' EXIT
./build/fuzz/tests/fuzz/quintolane_fuzz -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
    -dict=tests/fuzz/name-swap.dict -artifact_prefix=build/fuzz/ "$corpus" tests/fuzz/corpus 2>&1 | tail -n 12
echo "Fuzzing : aucun défaut trouvé en ${fuzz_seconds} s."
