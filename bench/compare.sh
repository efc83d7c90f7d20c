#!/usr/bin/env bash
# Times quintolane-cli against cp of the same file, side by side in one run: first against cp and
# bench/swap.awk (the same per-line test and rewrite in awk) on a one-million-line and a
# ten-million-line synthetic GEDCOM file, then against cp and a durable copy (synced as the tool's
# saves are) on files made of real GEDCOM files (CR LF, LF and UTF-16 LE, 50 MiB and 1 GiB of CR LF
# beside them) on 1, 2, 4 and all cores, with -n as well, and prints every ratio beside its goal.
#
#   bench/compare.sh [--cli PATH] [--runs N] [--real-runs N] [--only generated|real] [--data DIR]
#                    [--fixtures DIR] [--mib N] [--small LINES] [--large LINES]
#
# It builds nothing: give the tool's path with --cli (or QUINTOLANE_CLI), or let it look in the
# usual build folders. The files are made by bench/make_gedcom.py and bench/make_real.py the first
# time and reused after.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

cli=${QUINTOLANE_CLI:-}
runs=5
real_runs=9
only=""
data="$here/data"
fixtures="$root/../shared/fixtures"
mib=231
small=1000000
large=10000000

usage() {
    sed -n '2,13s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 2
}

while [[ $# -gt 0 ]]; do
    case $1 in
        --cli) cli=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --real-runs) real_runs=$2; shift 2 ;;
        --only) only=$2; shift 2 ;;
        --fixtures) fixtures=$2; shift 2 ;;
        --mib) mib=$2; shift 2 ;;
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
# does not fall into this run. With PAUSE set, waits that many seconds after the sync, so that the
# machine is idle when the command starts. Prints "wall_seconds user_seconds system_seconds
# max_rss_kib".
measure() {
    local out=$1; shift
    local report="$scratch/time.txt" start end
    rm -f "$out"
    sync
    if [[ ${PAUSE:-0} != 0 ]]; then
        sleep "$PAUSE"
    fi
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

# --- the generated files ----------------------------------------------------------------------

report_generated() {
    echo "== generated files: cli against cp and awk, $runs runs of each command per size, medians"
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
}

# --- the real records -------------------------------------------------------------------------

# The files made of the real samples of $fixtures: the main ones of about $mib MiB, a small and a
# large one of CR LF text beside them.
real_kinds=(crlf lf utf16le)
declare -A real_title=([crlf]="CR LF" [lf]="LF" [utf16le]="UTF-16 LE")
declare -A real_arguments=([crlf]="--ends crlf" [lf]="--ends lf" [utf16le]="--ends crlf --encoding utf-16le")
small_mib=50
large_mib=1024

real_input() {  # KIND [MIB] -> path of the file, made when missing
    local kind=$1 size=${2:-$mib} file
    file="$data/real-$kind-${size}M.ged"
    if [[ ! -s $file || ! -s $file.lines ]]; then
        if [[ ! -d $fixtures ]]; then
            echo "compare.sh: no folder of real GEDCOM files at $fixtures (give one with --fixtures)" >&2
            exit 2
        fi
        echo "making $file from $fixtures..." >&2
        # shellcheck disable=SC2086  # the arguments are words
        python3 "$here/make_real.py" --fixtures "$fixtures" --mib "$size" ${real_arguments[$kind]} -o "$file.part" > "$file.lines"
        mv "$file.part" "$file"
    fi
    echo "$file"
}

# The rows measured: file kind, its size in MiB ("main" for --mib), the processors the commands may
# run on ("all" for every one, else a taskset list), the row's name, its goal as a ratio to cp ("-"
# for none, "crlf+10" for within 10 % of the CR LF row of the same cores), a pause in seconds before
# each command ("quiet": the processors have gone idle, as on a machine with nothing else to do, and
# the threads of the run must wake them), and how the tool runs ("save": -o a file, saved durably;
# "dry": -n, nothing written).
real_rows=(
    "crlf main all all 1.3 0 save"
    "crlf main 0-3 4 1.5 0 save"
    "crlf main 0,1 2 1.8 0 save"
    "crlf main 0 1 3.5 0 save"
    "crlf main all quiet 1.3 0.5 save"
    "crlf main all -n 1.0 0 dry"
    "lf main all all crlf+10 0 save"
    "lf main 0-3 4 crlf+10 0 save"
    "lf main 0,1 2 crlf+10 0 save"
    "lf main 0 1 crlf+10 0 save"
    "utf16le main all all crlf+10 0 save"
    "utf16le main 0-3 4 crlf+10 0 save"
    "utf16le main 0,1 2 crlf+10 0 save"
    "utf16le main 0 1 crlf+10 0 save"
    "crlf $small_mib all all 1.3 0 save"
    "crlf $small_mib 0-3 4 1.5 0 save"
    "crlf $small_mib 0,1 2 1.8 0 save"
    "crlf $small_mib 0 1 3.5 0 save"
    "crlf $large_mib all all 1.3 0 save"
    "crlf $large_mib 0,1 2 1.8 0 save"
    "crlf $large_mib 0 1 3.5 0 save"
)

# A durable whole-file copy (copy_file_range, fsync, rename, folder fsync), by the benchmark of the
# same build when there is one: the tool saves durably and cp does not, so both are yardsticks.
durable_copy=$(dirname "$(dirname "$cli")")/bench/core/quintolane_durable_copy

# What the traces show is left where a goal is missed, by kind of row (see kind_of_row); kept up to
# date by hand from timelines of the runs (perf sched, perf record, and traces of the pass's parts).
declare -A left_by_kind=(
    [many]="the writing: one thread writes the parts in order, and a write of 1 MiB now and then takes 5-17 ms (memory for the page cache), while the parts ahead fill the window and the other threads wait for room (several threads writing the file at once do not help: the system takes a lock of the whole file for each write, they spin on it 30 % of the run, and the run was 12 % slower)"
    [few]="the pass itself, with no one cause: on one core the search for the lines that hold a tag and the rules on those lines (1.1 million) 60 % of the time, the survey of the source on its own thread 10 %, the writing in the system 25 %, the handing of the written data to the disk 6 %; on two cores both threads are busy the whole run, and making the parts ahead costs the pass about 15 % more"
    [dry]="a thread put aside by the system holds the others up once the window (as many parts as 48 MiB allows: 28) is full"
    [small]="the start (the parts cut and the threads started, about 2 ms, then the first part's own work) and the end weigh more on a small file"
    [large]="the sync of 1 GiB of dirty pages: the durable copy is as slow, and as noisy"
)

kind_of_row() {  # size cores mode -> the kind of row for left_by_kind
    if [[ $3 == dry ]]; then
        echo dry
    elif [[ $1 == "$small_mib" ]]; then
        echo small
    elif [[ $1 == "$large_mib" ]]; then
        echo large
    elif [[ $2 == 1 || $2 == 2 ]]; then
        echo few
    else
        echo many
    fi
}

size_of_row() {  # "main" or MiB -> MiB
    if [[ $1 == main ]]; then echo "$mib"; else echo "$1"; fi
}

# Rounds of the cli, cp and the durable copy on one row, the order turning from round to round; the
# wall times go to $scratch/real.KIND.SIZE.ROW.{cli,cp,durable}.
pair_on() {
    local kind=$1 size=$2 cpus=$3 row=$4 pause=$5 mode=$6 input prefix round k tool tools
    input=$(real_input "$kind" "$size")
    prefix=()
    if [[ $cpus != all ]]; then
        prefix=(taskset -c "$cpus")
    fi
    tools=(cli cp)
    if [[ -x $durable_copy ]]; then
        tools+=(durable)
    fi
    cat "$input" > /dev/null
    cat "$input" > /dev/null
    for ((round = 0; round < real_runs; ++round)); do
        for ((k = 0; k < ${#tools[@]}; ++k)); do
            tool=${tools[(round + k) % ${#tools[@]}]}
            case $tool in
                cli)
                    if [[ $mode == dry ]]; then
                        PAUSE=$pause measure "$scratch/real.ged" "${prefix[@]}" "$cli" -q -n "$input"
                    else
                        PAUSE=$pause measure "$scratch/real.ged" "${prefix[@]}" "$cli" -q "$input" -o "$scratch/real.ged"
                    fi ;;
                cp) PAUSE=$pause measure "$scratch/real.ged" "${prefix[@]}" cp "$input" "$scratch/real.ged" ;;
                durable) PAUSE=$pause measure "$scratch/real.ged" "${prefix[@]}" "$durable_copy" "$input" "$scratch/real.ged" ;;
            esac | awk '{ print $1 }' >> "$scratch/real.$kind.$size.$row.$tool"
        done
        printf '.' >&2
    done
    rm -f "$scratch/real.ged"
}

# The peak anonymous memory of one whole run on each real file, by quintolane_run_shape of the
# same build, when there is one.
run_shape=$(dirname "$(dirname "$cli")")/bench/core/quintolane_run_shape

report_real() {
    local entry kind size cpus row goal pause mode load_before
    echo "== real records: cli against cp and a durable copy on files made of the samples of $fixtures"
    echo "   medians of $real_runs alternating rounds per row, warm page cache, sync before every command"
    load_before=$(cut -d' ' -f1-3 /proc/loadavg)
    for entry in "${real_rows[@]}"; do
        read -r kind size cpus row goal pause mode <<< "$entry"
        pair_on "$kind" "$(size_of_row "$size")" "$cpus" "$row" "$pause" "$mode"
    done
    printf '\n' >&2
    echo "   load average before: $load_before, after: $(cut -d' ' -f1-3 /proc/loadavg)"
    if [[ ! -x $durable_copy ]]; then
        echo "   (no durable copy: $durable_copy not found; build the benchmarks to see it)"
    fi
    echo
    printf '%-10s %7s %9s %6s | %7s %7s %7s | %6s %6s %5s %-20s | %-13s %-13s\n' "file" "MiB" "lines" "cores" \
        "cli s" "cp s" "dur s" "cli/cp" "/dur" "goal" "" "cli runs s" "cp runs s"
    local spreads="$scratch/real.spreads"
    : > "$spreads"
    # The CR LF rows' ratios first, the goals of the others.
    declare -A crlf_ratio=()
    for entry in "${real_rows[@]}"; do
        read -r kind size cpus row goal pause mode <<< "$entry"
        size=$(size_of_row "$size")
        if [[ $kind == crlf ]]; then
            crlf_ratio[$size.$row]=$(awk -v a="$(median < "$scratch/real.$kind.$size.$row.cli")" \
                -v b="$(median < "$scratch/real.$kind.$size.$row.cp")" 'BEGIN { print a / b }')
        fi
    done
    declare -A missed_kinds=()
    for entry in "${real_rows[@]}"; do
        read -r kind size cpus row goal pause mode <<< "$entry"
        size=$(size_of_row "$size")
        local input base cli_s cp_s durable_s
        input=$(real_input "$kind" "$size")
        base="$scratch/real.$kind.$size.$row"
        cli_s=$(median < "$base.cli")
        cp_s=$(median < "$base.cp")
        durable_s=$( [[ -s $base.durable ]] && median < "$base.durable" || echo 0)
        if [[ $goal == crlf+10 ]]; then
            goal=$(awk -v r="${crlf_ratio[$size.$row]:-0}" 'BEGIN { print r * 1.1 }')
        fi
        sort -g "$base.cp" | awk -v m="$cp_s" '{ v[NR] = $1 } END { print (v[NR] - v[1]) / m }' >> "$spreads"
        if [[ $goal != - ]] && awk -v a="$cli_s" -v b="$cp_s" -v g="$goal" 'BEGIN { exit !(a / b > g) }'; then
            missed_kinds[$(kind_of_row "$size" "$row" "$mode")]=1
        fi
        awk -v title="${real_title[$kind]}" -v size="$(stat -c %s "$input")" -v row="$row" -v goal="$goal" \
            -v cli="$cli_s" -v cp="$cp_s" -v durable="$durable_s" -v lines="$(cat "$input.lines" 2>/dev/null || echo -)" \
            -v cli_range="$(sort -g "$base.cli" | sed -n '1p;$p' | tr '\n' ' ')" \
            -v cp_range="$(sort -g "$base.cp" | sed -n '1p;$p' | tr '\n' ' ')" '
            BEGIN {
                ratio = cli / cp
                if (goal == "-") {
                    verdict = ""
                    shown = "-"
                } else if (ratio <= goal) {
                    verdict = "[met]"
                    shown = sprintf("%.2f", goal)
                } else {
                    verdict = sprintf("[NOT MET by %.0f %%]", (ratio / goal - 1) * 100)
                    shown = sprintf("%.2f", goal)
                }
                split(cli_range, c, " "); split(cp_range, p, " ")
                to_durable = "-"
                if (durable > 0) {
                    to_durable = sprintf("%.2f", cli / durable)
                }
                printf "%-10s %7.1f %9s %6s | %7.3f %7.3f %7.3f | %6.2f %6s %5s %-20s | %.3f-%.3f   %.3f-%.3f\n",
                       title, size / 1048576, lines, row, cli, cp, durable, ratio,
                       to_durable, shown, verdict, c[1], c[2], p[1], p[2]
            }'
    done
    if [[ ${#missed_kinds[@]} -gt 0 ]]; then
        echo
        echo "left, where a goal is missed (from the traces):"
        local missed
        for missed in many few dry small large; do
            if [[ -n ${missed_kinds[$missed]:-} ]]; then
                case $missed in
                    many) echo "  4 or more cores: ${left_by_kind[$missed]}" ;;
                    few) echo "  1 or 2 cores: ${left_by_kind[$missed]}" ;;
                    dry) echo "  -n: ${left_by_kind[$missed]}" ;;
                    small) echo "  $small_mib MiB: ${left_by_kind[$missed]}" ;;
                    large) echo "  $large_mib MiB: ${left_by_kind[$missed]}" ;;
                esac
            fi
        done
    fi
    echo
    echo "cli/cp and /dur: the tool against cp, which syncs nothing, and against the durable copy, which"
    echo "syncs as the tool does (\"-n\": the tool writes nothing; \"crlf+10\" goals: 1.1 x the CR LF row)"
    echo "noise: cp's slowest run against its fastest, over the median, per row: $(sort -g "$spreads" |
        awk '{ v[NR] = $1 } END { printf "median %.0f %%, largest %.0f %%", v[int((NR + 1) / 2)] * 100, v[NR] * 100 }')"
    for entry in "${real_rows[@]}"; do
        read -r kind size cpus row goal pause mode <<< "$entry"
        if [[ $row == quiet ]]; then
            echo "(\"quiet\": all cores, each command after $pause s of idleness)"
            break
        fi
    done

    echo
    if [[ -x $run_shape ]]; then
        echo "peak anonymous memory of one run (quintolane_run_shape, the mapped source aside; goal at most 64 MiB):"
        local file
        for file in "$(real_input crlf)" "$(real_input lf)" "$(real_input utf16le)" "$(real_input crlf "$small_mib")" \
                    "$(real_input crlf "$large_mib")"; do
            local peak
            peak=$("$run_shape" "$file" --output "$scratch/real.ged" --runs 1 | awk '{ print $10 }')
            rm -f "$scratch/real.ged"
            awk -v title="$(basename "$file")" -v peak="$peak" 'BEGIN {
                printf "  %-22s %6.1f MiB  [%s]\n", title, peak, peak <= 64 ? "met" : sprintf("NOT MET by %.0f %%", (peak / 64 - 1) * 100)
            }'
        done
    else
        echo "peak anonymous memory: $run_shape not found (build the benchmarks to see it)"
    fi
}

# --- the report -------------------------------------------------------------------------------

echo "quintolane-cli: $cli"
echo "machine: $(nproc) cores, $(awk -F': ' '/model name/ { print $2; exit }' /proc/cpuinfo), $(uname -sr)"
echo "awk: $(awk -W version 2>/dev/null | head -1 || awk --version 2>/dev/null | head -1)"
echo "data: $data ($(df -T "$data" | awk 'NR == 2 { print $2 }'))"
echo

if [[ $only != real ]]; then
    report_generated
    echo
fi
if [[ $only != generated ]]; then
    report_real
fi
