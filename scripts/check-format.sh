#!/usr/bin/env bash
# Checks every C++ file of the project against .clang-format, with the clang-format of Debian 12
# (version 14): the files that are off are listed with what would change, and the check fails.
set -euo pipefail
cd "$(dirname "$0")/.."

format=$(command -v clang-format-14 || command -v clang-format || true)
if [ -z "$format" ]; then
    echo "clang-format est introuvable : bash scripts/install-dependencies.sh test l'installe." >&2
    exit 1
fi
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files '*.cpp' '*.h')
else
    mapfile -t files < <(find . -path ./build -prune -o \( -name '*.cpp' -o -name '*.h' \) -print | sort)
fi
"$format" --dry-run --Werror "${files[@]}"
echo "Mise en forme conforme à .clang-format : ${#files[@]} fichiers C++."
