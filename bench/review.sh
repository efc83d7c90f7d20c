#!/usr/bin/env bash
# Times the review of a file against the plain run on it, alternating them, and checks that each
# review takes at most 1.5 times the plain run's median (medians of --runs runs each):
#   - the tool: quintolane-cli -n --review INPUT > file, and --review=tsv, against
#     quintolane-cli INPUT -o OUT;
#   - the window (quintolane_gui_bench --review, offscreen): from the start to the review's window
#     on screen, against a whole run in the window to its saved file; then the run of the persons
#     chosen (all of them) that "Enregistrer" starts, beside it.
#
#   bench/review.sh [--cli PATH] [--gui PATH] [--runs N] [--input FILE]
#
# It builds nothing: give the programs' paths, or let it look in the usual build folders. Without
# --input it uses the CR LF real-record file of compare.sh (bench/data/real-crlf-231M.ged), which
# it expects made (bench/compare.sh --only real makes it).
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

cli=${QUINTOLANE_CLI:-}
gui=${QUINTOLANE_GUI_BENCH:-}
runs=5
input=$here/data/real-crlf-231M.ged

usage() {
    sed -n '2,14s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 2
}

# shellcheck source=bench/lib/window-and-tool.sh
source "$here/lib/window-and-tool.sh"
read_options review.sh "$@"
[[ -n $cli ]] || cli=$(find_program cli/quintolane-cli)
[[ -n $gui ]] || gui=$(find_program bench/gui/quintolane_gui_bench)
for program in "$cli" "$gui"; do
    if [[ -z $program || ! -x $program ]]; then
        echo "review.sh: quintolane-cli or quintolane_gui_bench not found; build the bench preset or pass --cli, --gui" >&2
        exit 2
    fi
done
if [[ ! -f $input ]]; then
    echo "review.sh: no file $input (bench/compare.sh --only real makes it)" >&2
    exit 2
fi

work=$(mktemp -d "$here/data/review.XXXXXX")
trap 'rm -rf "$work"' EXIT
export QT_QPA_PLATFORM=offscreen

seconds() {  # COMMAND... -> its wall time in seconds
    local start end
    start=$(date +%s.%N)
    "$@"
    end=$(date +%s.%N)
    awk -v a="$start" -v b="$end" 'BEGIN { printf "%.6f", b - a }'
}
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

declare -A times
for ((run = 1; run <= runs; run++)); do
    times[plain]+="$(seconds "$cli" -q "$input" -o "$work/out.ged")"$'\n'
    times[text]+="$(seconds sh -c '"$1" -q -n --review "$2" > "$3"' sh "$cli" "$input" "$work/review.txt")"$'\n'
    times[tsv]+="$(seconds sh -c '"$1" -q -n --review=tsv "$2" > "$3"' sh "$cli" "$input" "$work/review.tsv")"$'\n'
    mkdir -p "$work/plain" "$work/chosen"
    plain_out=$("$gui" "$input" "$work/plain")
    review_out=$("$gui" "$input" "$work/chosen" --review)
    rm -f "$work"/plain/* "$work"/chosen/*
    times[window]+="$(sed -n 's/^to saved file: //p' <<<"$plain_out" | cut -d' ' -f1)"$'\n'
    times[shown]+="$(sed -n 's/^to review shown: //p' <<<"$review_out" | cut -d' ' -f1)"$'\n'
    times[chosen]+="$(sed -n 's/^persons chosen, to saved file: //p' <<<"$review_out" | cut -d' ' -f1)"$'\n'
done
echo "review lines: $(wc -l < "$work/review.txt") (text), $(wc -l < "$work/review.tsv") (tsv)"

status=0
report() {  # NAME LABEL BASE-NAME
    local value base ratio verdict
    value=$(printf '%s' "${times[$1]}" | median)
    base=$(printf '%s' "${times[$3]}" | median)
    ratio=$(awk -v a="$value" -v b="$base" 'BEGIN { printf "%.6f", a / b }')
    verdict=$(awk -v r="$ratio" 'BEGIN { print (r <= 1.5) ? 1 : 0 }')
    printf '%-52s %8.3f s  %5.2f x %-8s (goal <= 1.5 x)%s\n' "$2" "$value" "$ratio" "$3" \
        "$([[ $verdict == 1 ]] && echo '' || echo '  OVER')"
    [[ $verdict == 1 ]] || status=1
}
printf '%-52s %8.3f s\n' "quintolane-cli INPUT -o OUT (plain)" "$(printf '%s' "${times[plain]}" | median)"
report text "quintolane-cli -n --review > file" plain
report tsv "quintolane-cli -n --review=tsv > file" plain
printf '%-52s %8.3f s\n' "window: whole run to saved file (window)" "$(printf '%s' "${times[window]}" | median)"
report shown "window: review to its window on screen" window
printf '%-52s %8.3f s  %5.2f x window   (no goal: a run as any other)\n' \
    "window: run of the persons chosen (all), to saved" "$(printf '%s' "${times[chosen]}" | median)" \
    "$(awk -v a="$(printf '%s' "${times[chosen]}" | median)" -v b="$(printf '%s' "${times[window]}" | median)" \
        'BEGIN { printf "%.6f", a / b }')"
exit $status
