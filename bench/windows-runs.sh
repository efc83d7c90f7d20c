#!/usr/bin/env bash
# Runs the Windows tool under Wine again and again on one file and counts how the runs end: whole
# results equal to the Linux tool's, wrong results, failures, and runs that did not end within a
# time limit (a hang of the threaded pass).
#
#   bench/windows-runs.sh --exe PATH --linux PATH [--file FILE] [--runs 30] [--limit 60]
#
# The file defaults to bench/data/real-crlf-49M.ged, made by make_real.py from ../shared/fixtures
# the first time. WINEPREFIX is taken from the environment.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
exe=""
linux=""
file="$here/data/real-crlf-49M.ged"
runs=30
limit=60
while [[ $# -gt 0 ]]; do
    case $1 in
        --exe) exe=$2; shift 2 ;;
        --linux) linux=$2; shift 2 ;;
        --file) file=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --limit) limit=$2; shift 2 ;;
        *) echo "windows-runs.sh: unknown argument '$1'" >&2; exit 2 ;;
    esac
done
[[ -n $exe && -n $linux ]] || { sed -n '2,9s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; exit 2; }
if [[ ! -f $file ]]; then
    mkdir -p "$(dirname "$file")"
    python3 "$here/make_real.py" --fixtures "$here/../../shared/fixtures" --mib 49 --ends crlf -o "$file" >/dev/null
fi
export WINEDEBUG=${WINEDEBUG:--all}

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$linux" -q "$file" -o "$scratch/expected.ged"

whole=0 wrong=0 failed=0 hung=0
for ((run = 1; run <= runs; ++run)); do
    rm -f "$scratch/result.ged"
    status=0
    timeout --kill-after=5 "$limit" wine "$exe" -q "$file" -o "$scratch/result.ged" || status=$?
    if [[ $status -eq 124 || $status -eq 137 ]]; then
        hung=$((hung + 1))
        wineserver -k 2>/dev/null || true  # what the hung process left in Wine goes with it
    elif [[ $status -ne 0 ]]; then
        failed=$((failed + 1))
    elif cmp -s "$scratch/expected.ged" "$scratch/result.ged"; then
        whole=$((whole + 1))
    else
        wrong=$((wrong + 1))
    fi
done
echo "$runs runs of $(basename "$exe") on $(basename "$file"): $whole whole and equal to Linux's," \
     "$wrong wrong, $failed failed, $hung hung (no end within $limit s)"
