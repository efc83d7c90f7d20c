#!/usr/bin/env bash
# Times a whole run in the window (quintolane_gui_bench, offscreen, from the start of the run to
# the saved file) against quintolane-cli INPUT -o OUT on the same file, alternating the two, and
# checks that the window spends at most 10 % more than the command-line tool.
#
#   bench/gui/compare.sh [--gui PATH] [--cli PATH] [--runs N] [--input FILE]
#
# It builds nothing: give the programs' paths, or let it look in the usual build folders. Without
# --input it uses the ten-million-line file of bench/make_gedcom.py, made the first time.
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
bench=$(dirname "$here")
root=$(dirname "$bench")

gui=${QUINTOLANE_GUI_BENCH:-}
cli=${QUINTOLANE_CLI:-}
runs=5
input=""

usage() {
    sed -n '2,9s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 2
}

# shellcheck source=bench/lib/window-and-tool.sh
source "$here/../lib/window-and-tool.sh"
read_options compare.sh "$@"
[[ -n $gui ]] || gui=$(find_program bench/gui/quintolane_gui_bench)
[[ -n $cli ]] || cli=$(find_program cli/quintolane-cli)
if [[ -z $gui || ! -x $gui ]]; then
    echo "compare.sh: quintolane_gui_bench not found; build it (ninja -C BUILD quintolane_gui_bench) or pass --gui" >&2
    exit 2
fi
if [[ -z $cli || ! -x $cli ]]; then
    echo "compare.sh: quintolane-cli not found; build it (ninja -C BUILD quintolane-cli) or pass --cli" >&2
    exit 2
fi

if [[ -z $input ]]; then
    input="$bench/data/bench-10M.ged"
    if [[ ! -s $input ]]; then
        echo "making $input..." >&2
        mkdir -p "$bench/data"
        python3 "$bench/make_gedcom.py" --lines 10000000 -o "$input.part"
        mv "$input.part" "$input"
    fi
fi

scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
mkdir -p "$scratch/gui"

# Warm the page cache, so that both read the source from memory.
cat "$input" > /dev/null

now() { date +%s%N; }

run_cli() {
    rm -f "$scratch/cli.ged"
    sync
    local start end
    start=$(now)
    "$cli" -q "$input" -o "$scratch/cli.ged"
    end=$(now)
    echo "scale=4; ($end - $start) / 1000000000" | bc >> "$scratch/cli.times"
}

run_gui() {
    rm -f "$scratch"/gui/*
    sync
    # The program's own figure: from the start of the run to the saved file.
    "$gui" "$input" "$scratch/gui" > "$scratch/gui.out"
    awk '/^to saved file:/ { print $4 }' "$scratch/gui.out" >> "$scratch/gui.times"
}

for ((round = 0; round < runs; ++round)); do
    if (( round % 2 == 0 )); then run_cli; run_gui; else run_gui; run_cli; fi
    printf '.' >&2
done
printf '\n' >&2

median() { sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }
cli_s=$(median < "$scratch/cli.times")
gui_s=$(median < "$scratch/gui.times")

same="identical"
if ! cmp -s "$scratch/cli.ged" "$scratch"/gui/GED*.ged; then
    same="DIFFERENT"
fi

echo "input: $input ($(stat -c %s "$input") bytes)"
echo "quintolane-cli: $cli"
echo "window run: $gui"
echo "last summary line of the window: $(sed -n 's/^summary: //p' "$scratch/gui.out")"
echo "results of the two: $same"
echo "cli runs (s): $(sort -g "$scratch/cli.times" | tr '\n' ' ')"
echo "window runs (s): $(sort -g "$scratch/gui.times" | tr '\n' ' ')"
awk -v cli="$cli_s" -v gui="$gui_s" 'BEGIN {
    ratio = gui / cli
    printf "medians: cli %.3f s, window %.3f s; window / cli = %.2f\n", cli, gui, ratio
    printf "[%s] the window spends at most 10 %% more than the command-line tool\n", ratio <= 1.1 ? "met" : "MISSED"
}'
[[ $same == identical ]]
