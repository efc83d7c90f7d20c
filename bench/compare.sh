#!/usr/bin/env bash
# Times quintolane-cli against cp of the same file and against bench/swap.awk (the same per-line
# test and rewrite in awk), side by side in one run, on a one-million-line and a ten-million-line
# synthetic GEDCOM file, and checks the speed and memory targets on the large one.
#
#   bench/compare.sh [--cli PATH] [--runs N] [--data DIR] [--small LINES] [--large LINES]
#
# It builds nothing: give the tool's path with --cli (or QUINTOLANE_CLI), or let it look in the
# usual build folders. The files are made by bench/make_gedcom.py the first time and reused after.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

cli=${QUINTOLANE_CLI:-}
runs=5
data="$here/data"
small=1000000
large=10000000

usage() {
    sed -n '2,9s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 2
}

while [[ $# -gt 0 ]]; do
    case $1 in
        --cli) cli=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --small) small=$2; shift 2 ;;
        --large) large=$2; shift 2 ;;
        -h|--help) usage ;;
        *) echo "compare.sh: unknown argument '$1'" >&2; usage ;;
    esac
done

if [[ -z $cli ]]; then
    for candidate in "$root"/build/bench/cli/quintolane-cli "$root"/build-bench/cli/quintolane-cli "$root"/build/dev/cli/quintolane-cli \
                     "$root"/build/cli/quintolane-cli "$root"/build-*/cli/quintolane-cli; do
        if [[ -x $candidate ]]; then
            cli=$candidate
            break
        fi
    done
fi
if [[ -z $cli || ! -x $cli ]]; then
    echo "compare.sh: quintolane-cli not found; build it (ninja -C build-bench quintolane-cli) or pass --cli PATH" >&2
    exit 2
fi
if [[ ! -x /usr/bin/time ]]; then
    echo "compare.sh: /usr/bin/time is needed for the peak memory (Debian package 'time')" >&2
    exit 2
fi

mkdir -p "$data"
scratch=$(mktemp -d "$data/compare.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# --- the input files --------------------------------------------------------------------------

label() {  # 1000000 -> 1M, 10000000 -> 10M, other counts as they are
    case $1 in
        *000000) echo "${1%000000}M" ;;
        *000) echo "${1%000}k" ;;
        *) echo "$1" ;;
    esac
}

input_for() {  # LINES -> path of the generated file, made when missing
    local lines=$1 file
    file="$data/bench-$(label "$lines").ged"
    if [[ ! -s $file ]]; then
        echo "making $file ($lines lines)..." >&2
        python3 "$here/make_gedcom.py" --lines "$lines" -o "$file.part"
        mv "$file.part" "$file"
    fi
    echo "$file"
}

# --- measuring --------------------------------------------------------------------------------

# Runs one command with its output going to $out (removed first, so that every run creates its
# file afresh), after writing back the dirty pages of the previous runs so that their write-back
# does not fall into this run. Prints "wall_seconds user_seconds system_seconds max_rss_kib".
measure() {
    local out=$1; shift
    local report="$scratch/time.txt" start end
    rm -f "$out"
    sync
    start=$(date +%s%N)
    /usr/bin/time -v -o "$report" "$@"
    end=$(date +%s%N)
    awk -v wall="$(( end - start ))" -F': ' '
        /User time/ { user = $2 }
        /System time/ { sys = $2 }
        /Maximum resident set size/ { rss = $2 }
        END { printf "%.4f %s %s %s\n", wall / 1e9, user, sys, rss }' "$report"
}

run_cli() { measure "$2" "$cli" -q "$1" -o "$2"; }
run_cp() { measure "$2" cp "$1" "$2"; }
run_awk() { measure "$2" sh -c 'LC_ALL=C exec awk -f "$0" "$1" > "$2"' "$here/swap.awk" "$1" "$2"; }

median() {  # numbers on standard input -> their median
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

column_of() {  # FILE N -> column N of every line
    awk -v n="$2" '{ print $n }' "$1"
}

# Times the three commands on one file, alternating them within each round (the order turns from
# round to round), and leaves the figures in $scratch/<size>.<tool>.
compare_on() {
    local lines=$1 input size name tools round k tool
    input=$(input_for "$lines")
    name=$(label "$lines")
    size=$(stat -c %s "$input")
    # Warm the page cache: every run then reads the source from memory, as the targets assume.
    cat "$input" > /dev/null
    cat "$input" > /dev/null
    tools=(cli cp awk)
    for ((round = 0; round < runs; ++round)); do
        for ((k = 0; k < 3; ++k)); do
            tool=${tools[(round + k) % 3]}
            "run_$tool" "$input" "$scratch/$name.$tool.ged" >> "$scratch/$name.$tool"
        done
        printf '.' >&2
    done
    printf '\n' >&2

    local cli_wall cp_wall awk_wall cli_user cli_sys cli_rss cp_rss
    cli_wall=$(column_of "$scratch/$name.cli" 1 | median)
    cp_wall=$(column_of "$scratch/$name.cp" 1 | median)
    awk_wall=$(column_of "$scratch/$name.awk" 1 | median)
    cli_user=$(column_of "$scratch/$name.cli" 2 | median)
    cli_sys=$(column_of "$scratch/$name.cli" 3 | median)
    cli_rss=$(column_of "$scratch/$name.cli" 4 | sort -n | tail -1)
    cp_rss=$(column_of "$scratch/$name.cp" 4 | sort -n | tail -1)

    # The awk script is a yardstick only if it gives the same bytes as the tool.
    local same
    if cmp -s "$scratch/$name.cli.ged" "$scratch/$name.awk.ged"; then
        same="identical"
    else
        same="DIFFERENT: $(cmp "$scratch/$name.cli.ged" "$scratch/$name.awk.ged" 2>&1 | head -1)"
    fi

    echo "$name $lines $size $cli_wall $cp_wall $awk_wall $cli_user $cli_sys $cli_rss $cp_rss" >> "$scratch/summary"
    local tool_name
    for tool_name in cli cp awk; do
        echo "$name $tool_name $(column_of "$scratch/$name.$tool_name" 1 | sort -g | tr '\n' ' ')" >> "$scratch/spread"
    done
    echo "$name|$same" >> "$scratch/sanity"
}

# --- the report -------------------------------------------------------------------------------

echo "quintolane-cli: $cli"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(uname -sr)"
echo "awk: $(awk -W version 2>/dev/null | head -1 || awk --version 2>/dev/null | head -1)"
echo "data: $data ($(df -T "$data" | awk 'NR == 2 { print $2 }')); $runs runs of each command per size, medians"
echo

compare_on "$small"
compare_on "$large"

awk -v runs="$runs" '
    function mb(bytes) { return bytes / 1048576 }
    {
        name[NR] = $1; lines[NR] = $2; size[NR] = $3
        cli[NR] = $4; cp[NR] = $5; awk_[NR] = $6; user[NR] = $7; sys[NR] = $8; rss[NR] = $9; cprss[NR] = $10
    }
    END {
        printf "%-5s %11s %9s | %8s %8s %8s | %7s %7s | %7s %7s | %9s %9s\n", "file", "lines", "MiB",
               "cli s", "cp s", "awk s", "cli/cp", "awk/cli", "user s", "sys s", "cli RSS", "ns/line"
        for (i = 1; i <= NR; ++i) {
            printf "%-5s %11d %9.1f | %8.3f %8.3f %8.3f | %7.2f %7.2f | %7.3f %7.3f | %7.1f M %9.2f\n",
                   name[i], lines[i], mb(size[i]), cli[i], cp[i], awk_[i], cli[i] / cp[i], awk_[i] / cli[i],
                   user[i], sys[i], rss[i] / 1024, cli[i] / lines[i] * 1e9
        }
        L = NR  # the large file comes last
        limit = 1.2 * size[L] + 16 * 1048576
        printf "\ncli: %.1f M lines/s, %.0f MiB/s on the %s file; cp peak RSS %.1f MiB\n",
               lines[L] / cli[L] / 1e6, mb(size[L]) / cli[L], name[L], cprss[L] / 1024
        printf "\ntargets on the %s file (warm page cache):\n", name[L]
        verdict(cli[L] <= 2 * cp[L], sprintf("wall time <= 2 x cp: %.3f s vs %.3f s (%.2f x)", cli[L], 2 * cp[L], cli[L] / cp[L]))
        verdict(awk_[L] >= 8 * cli[L], sprintf("at least 8 x faster than awk: %.2f x", awk_[L] / cli[L]))
        verdict(rss[L] * 1024 <= limit, sprintf("peak memory <= 1.2 x size + 16 MiB: %.1f MiB vs %.1f MiB", rss[L] / 1024, mb(limit)))
        per1 = cli[1] / lines[1]; perL = cli[L] / lines[L]
        verdict(perL <= 1.25 * per1, sprintf("linear cost: %.1f ns/line on %s, %.1f ns/line on %s (%.2f x)",
                per1 * 1e9, name[1], perL * 1e9, name[L], perL / per1))
    }
    function verdict(ok, text) { printf "  [%s] %s\n", ok ? "met" : "MISSED", text }
' "$scratch/summary"

echo
echo "every run, wall seconds, fastest first:"
while read -r name tool times; do
    printf '  %-4s %-4s %s\n' "$name" "$tool" "$times"
done < "$scratch/spread"

echo
echo "awk output against cli output:"
while IFS='|' read -r name same; do
    echo "  $name: $same"
done < "$scratch/sanity"
