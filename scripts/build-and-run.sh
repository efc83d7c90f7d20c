#!/usr/bin/env bash
# Builds Quintolane and starts it. The program saves its results in its own folder (build/app/).
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DQUINTOLANE_BUILD_BENCH=OFF
cmake --build build --target quintolane quintolane-cli
exec ./build/app/quintolane "$@"
