#!/usr/bin/env bash
# Builds Quintolane and starts it; a file named after the command is opened at once.
set -euo pipefail
cd "$(dirname "$0")/.."

bash scripts/install-dependencies.sh run
cmake --preset run
cmake --build --preset run
exec ./build/run/app/quintolane "$@"
