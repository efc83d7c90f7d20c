#!/usr/bin/env bash
# Times whole runs on files of one size but of different shapes, against ordinary GEDCOM text of
# that size: one single line, and GEDCOM text without any NAME line. Each is run by
# quintolane_run_shape (the whole run inside one process, writing the result to a file, its peak
# anonymous memory read from /proc/self/status) and by quintolane-cli as a user runs it; the files
# take turns, round after round, so that the machine's ups and downs fall on all of them alike.
#
#   bench/shapes.sh [--build DIR] [--runs N] [--data DIR] [--lines N]
#
# It builds nothing: DIR (default build-bench, then build-rel) must hold quintolane-cli and
# bench/core/quintolane_run_shape. The ordinary file is bench/make_gedcom.py's, of N lines (10
# million by default, 211 MiB); the others are made by bench/make_shapes.py with its size.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

build=""
runs=5
data="$here/data"
lines=10000000

usage() {
    sed -n '2,12s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 2
}

while [[ $# -gt 0 ]]; do
    case $1 in
        --build) build=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --lines) lines=$2; shift 2 ;;
        -h|--help) usage ;;
        *) echo "shapes.sh: unknown argument '$1'" >&2; usage ;;
    esac
done

if [[ -z $build ]]; then
    for candidate in "$root/build-bench" "$root/build-rel" "$root/build"; do
        if [[ -x $candidate/bench/core/quintolane_run_shape ]]; then
            build=$candidate
            break
        fi
    done
fi
shape_tool=$build/bench/core/quintolane_run_shape
cli=$build/cli/quintolane-cli
if [[ ! -x $shape_tool || ! -x $cli ]]; then
    echo "shapes.sh: quintolane_run_shape or quintolane-cli not found; build them or pass --build DIR" >&2
    exit 2
fi

mkdir -p "$data"
scratch=$(mktemp -d "$data/shapes.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

label() {  # 10000000 -> 10M, as compare.sh names its files, so that both use the same one
    case $1 in
        *000000) echo "${1%000000}M" ;;
        *000) echo "${1%000}k" ;;
        *) echo "$1" ;;
    esac
}

ordinary="$data/bench-$(label "$lines").ged"
if [[ ! -s $ordinary ]]; then
    echo "making $ordinary ($lines lines)..." >&2
    python3 "$here/make_gedcom.py" --lines "$lines" -o "$ordinary.part"
    mv "$ordinary.part" "$ordinary"
fi
shapes=(ordinary line-of-x line-of-words no-name)
declare -A file=([ordinary]=$ordinary)
for shape in "${shapes[@]:1}"; do
    file[$shape]="$data/shape-$shape-$(stat -c %s "$ordinary").ged"
    if [[ ! -s ${file[$shape]} ]]; then
        echo "making ${file[$shape]}..." >&2
        python3 "$here/make_shapes.py" --like "$ordinary" --shape "$shape" -o "${file[$shape]}.part"
        mv "${file[$shape]}.part" "${file[$shape]}"
    fi
done

echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(uname -sr)"
echo "size: $(stat -c %s "$ordinary") bytes each; $runs rounds; results written to $data ($(df -T "$data" | awk 'NR == 2 { print $2 }'))"
echo

for ((round = 0; round < runs; ++round)); do
    for ((k = 0; k < ${#shapes[@]}; ++k)); do
        shape=${shapes[(round + k) % ${#shapes[@]}]}
        rm -f "$scratch/out.ged"
        # Read again just before: a system that reclaims memory it finds idle (DAMON) may have
        # dropped the pages of a file not read for a few seconds.
        cat "${file[$shape]}" > /dev/null
        sync
        # In-process: wall time and peak anonymous memory of one run.
        "$shape_tool" "${file[$shape]}" --output "$scratch/out.ged" --runs 1 |
            awk -v s="$shape" '{ print s, $2, $10 }' >> "$scratch/inside"
        rm -f "$scratch/out.ged"
        cat "${file[$shape]}" > /dev/null
        sync
        # The tool as a user starts it: wall time of the whole process.
        start=$(date +%s%N)
        "$cli" -q "${file[$shape]}" -o "$scratch/out.ged"
        end=$(date +%s%N)
        echo "$shape $(( end - start ))" >> "$scratch/tool"
    done
    printf '.' >&2
done
printf '\n' >&2

median_of() {  # SHAPE FILE COLUMN -> median
    awk -v s="$1" -v c="$3" '$1 == s { print $c }' "$2" | sort -g |
        awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}
largest_of() {  # SHAPE FILE COLUMN -> largest
    awk -v s="$1" -v c="$3" '$1 == s { print $c }' "$2" | sort -g | tail -1
}
smallest_of() {  # SHAPE FILE COLUMN -> smallest
    awk -v s="$1" -v c="$3" '$1 == s { print $c }' "$2" | sort -g | head -1
}

base_inside=$(median_of ordinary "$scratch/inside" 2)
base_tool=$(median_of ordinary "$scratch/tool" 2)
echo "medians (fastest in brackets), and the ratio of the medians to ordinary text's:"
printf '%-14s | %20s %8s | %20s %8s | %14s\n' "shape" "in-process s" "x ord." "cli s" "x ord." "peak anon MiB"
missed=0
for shape in "${shapes[@]}"; do
    inside=$(median_of "$shape" "$scratch/inside" 2)
    inside_best=$(smallest_of "$shape" "$scratch/inside" 2)
    tool=$(awk -v ns="$(median_of "$shape" "$scratch/tool" 2)" 'BEGIN { printf "%.4f", ns / 1e9 }')
    tool_best=$(awk -v ns="$(smallest_of "$shape" "$scratch/tool" 2)" 'BEGIN { printf "%.4f", ns / 1e9 }')
    peak=$(largest_of "$shape" "$scratch/inside" 3)
    ratio_inside=$(awk -v a="$inside" -v b="$base_inside" 'BEGIN { printf "%.2f", a / b }')
    ratio_tool=$(awk -v a="$tool" -v b="$base_tool" 'BEGIN { printf "%.2f", a * 1e9 / b }')
    printf '%-14s | %9.3f (%7.3f) %8s | %9.3f (%7.3f) %8s | %14s\n' "$shape" "$inside" "$inside_best" "$ratio_inside" \
        "$tool" "$tool_best" "$ratio_tool" "$peak"
    if awk -v r="$ratio_tool" -v q="$ratio_inside" -v p="$peak" 'BEGIN { exit !(r > 1.5 || q > 1.5 || p >= 64) }'; then
        missed=1
    fi
done
echo
if [[ $missed == 0 ]]; then
    echo "targets: every shape within 1.5 x ordinary text, peak anonymous memory below 64 MiB: met"
else
    echo "targets: every shape within 1.5 x ordinary text, peak anonymous memory below 64 MiB: MISSED"
fi
echo
echo "every run, in-process seconds and cli seconds:"
for shape in "${shapes[@]}"; do
    printf '  %-14s %s| %s\n' "$shape" "$(awk -v s="$shape" '$1 == s { printf "%s ", $2 }' "$scratch/inside")" \
        "$(awk -v s="$shape" '$1 == s { printf "%.3f ", $2 / 1e9 }' "$scratch/tool")"
done
