#!/usr/bin/env bash
# Times whole runs in the window (quintolane_gui_bench, offscreen) with no information window, with
# the about window and with the credits window opened from the menu once the bar has reached line
# 100 000 and closed 2 s later, alternating the three, and checks that an open window changes the
# time the window reports by less than 10 %. Also prints the longest pause of the pass in each case.
#
#   bench/gui/windows-during-run.sh [--gui PATH] [--runs N] [--input FILE]
#
# Without --input it uses a three-million-line file of bench/make_gedcom.py, made the first time.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench=$(dirname "$here")
root=$(dirname "$bench")

gui=${QUINTOLANE_GUI_BENCH:-}
runs=11
input=""
while [[ $# -gt 0 ]]; do
    case $1 in
        --gui) gui=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --input) input=$2; shift 2 ;;
        *) sed -n '2,9s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"; exit 2 ;;
    esac
done
if [[ -z $gui ]]; then
    for candidate in "$root"/build/bench/bench/gui/quintolane_gui_bench "$root"/build/*/bench/gui/quintolane_gui_bench; do
        [[ -x $candidate ]] && { gui=$candidate; break; }
    done
fi
[[ -n $gui && -x $gui ]] || { echo "windows-during-run.sh: quintolane_gui_bench not found; pass --gui" >&2; exit 2; }
if [[ -z $input ]]; then
    input="$bench/data/bench-3M.ged"
    if [[ ! -s $input ]]; then
        mkdir -p "$bench/data"
        python3 "$bench/make_gedcom.py" --lines 3000000 -o "$input.part"
        mv "$input.part" "$input"
    fi
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
cat "$input" > /dev/null

# The time the window reports, in milliseconds, from its summary line.
reported() { sed -n 's/^summary: .* en \([0-9]*\):\([0-9]*\):\([0-9]*\) et \([0-9]*\) millisecondes$/\1 \2 \3 \4/p' "$1" |
    awk '{ print (($1 * 60 + $2) * 60 + $3) * 1000 + $4 }'; }

modes=(none about credits)
for ((round = 0; round < runs; ++round)); do
    for ((k = 0; k < ${#modes[@]}; ++k)); do
        mode=${modes[(k + round) % ${#modes[@]}]}
        rm -rf "$scratch/out" && mkdir "$scratch/out"
        if [[ $mode == none ]]; then
            "$gui" "$input" "$scratch/out" > "$scratch/run.txt" 2>/dev/null
        else
            "$gui" "$input" "$scratch/out" --window "$mode" --at 100000 --for 2000 > "$scratch/run.txt" 2>/dev/null
            grep -q "open when the result was saved: yes" "$scratch/run.txt" ||
                { echo "the $mode window was not open when the result was saved" >&2; exit 1; }
        fi
        reported "$scratch/run.txt" >> "$scratch/$mode.times"
        sed -n 's/^longest gap between checkpoints of the pass: \(.*\) ms$/\1/p' "$scratch/run.txt" >> "$scratch/$mode.gaps"
    done
    printf '.' >&2
done
printf '\n' >&2

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
none=$(median < "$scratch/none.times")
echo "input: $input; $runs runs of each"
for mode in "${modes[@]}"; do
    echo "$mode: reported $(median < "$scratch/$mode.times") ms (median; all: $(sort -g "$scratch/$mode.times" | tr "\n" " ")), longest pause of the pass $(median < "$scratch/$mode.gaps") ms (median)"
done
status=0
for mode in about credits; do
    awk -v none="$none" -v with="$(median < "$scratch/$mode.times")" -v mode="$mode" 'BEGIN {
        change = (with - none) / none * 100
        printf "[%s] the %s window open changes the reported time by %+.1f %% (goal: less than 10 %%)\n",
               (change < 10 && change > -10) ? "met" : "MISSED", mode, change
        exit (change < 10 && change > -10) ? 0 : 1
    }' || status=1
done
exit $status
