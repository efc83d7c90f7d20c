#!/usr/bin/env bash
# Builds Quintolane in every way it is built and runs every test: the format of every C++ file,
# the CI build with warnings as errors, AddressSanitizer + UndefinedBehaviorSanitizer, ThreadSanitizer
# over the core, a build without the window, the program as a user builds it with the test libraries
# hidden, the Debian package with its checks, the core and the tool built for Windows and tested
# under Wine, and a short libFuzzer run over loading, the rules and saving, beside one over the
# archive route. Every test program runs once whole besides its cases one by one.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh test windows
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

echo "== Windows (MinGW-w64, sous Wine)"
bash scripts/test-windows.sh build/ci/cli/quintolane-cli

echo "== Fuzzing (${fuzz_seconds} s, le texte et les archives côte à côte)"
cmake --workflow --preset fuzz
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
mkdir "$work/text" "$work/archives" "$work/seeds"
./build/fuzz/tests/fuzz/quintolane_archive_seeds "$work/seeds"
./build/fuzz/tests/fuzz/quintolane_fuzz -max_total_time="$fuzz_seconds" -max_len=4096 -print_final_stats=1 \
    -dict=tests/fuzz/name-swap.dict -artifact_prefix=build/fuzz/ "$work/text" tests/fuzz/corpus \
    > "$work/text.log" 2>&1 &
text_fuzzer=$!
./build/fuzz/tests/fuzz/quintolane_archive_fuzz -max_total_time="$fuzz_seconds" -print_final_stats=1 \
    -artifact_prefix=build/fuzz/archive- "$work/archives" "$work/seeds" > "$work/archives.log" 2>&1 &
archive_fuzzer=$!
text_status=0
archive_status=0
wait "$text_fuzzer" || text_status=$?
wait "$archive_fuzzer" || archive_status=$?
echo "-- texte"
tail -n 12 "$work/text.log"
echo "-- archives"
tail -n 12 "$work/archives.log"
if [ "$text_status" -ne 0 ] || [ "$archive_status" -ne 0 ]; then
    echo "Fuzzing : défaut trouvé (texte : $text_status, archives : $archive_status) ; voir build/fuzz/." >&2
    exit 1
fi
echo "Fuzzing : aucun défaut trouvé en ${fuzz_seconds} s."
