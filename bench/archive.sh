#!/usr/bin/env bash
# Times quintolane-cli on a GEDZIP archive against what the same work takes with the usual tools,
# side by side: `unzip -p` of its gedcom.ged, the tool's run over that text file, and `zip -6` of
# the result. The archive holds a file made of the real samples of ../shared/fixtures (CR LF, about
# 231 MiB, the one bench/compare.sh uses). Prints the medians, the ratio and its goal (1.5), and
# the peak anonymous memory of a run (goal 64 MiB). With --bombs, also runs archives of a few MiB
# whose gedcom.ged is 1 GiB and 6 GiB (they take about 13 GiB of disk in --data while they run).
#
#   bench/archive.sh [--cli PATH] [--runs N] [--data DIR] [--fixtures DIR] [--mib N] [--bombs]
set -euo pipefail

here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
root=$(dirname "$here")

cli=${QUINTOLANE_CLI:-}
runs=7
data="$here/data"
fixtures="$root/../shared/fixtures"
mib=231
bombs=0

usage() {
    sed -n '2,9s/^# \{0,1\}//p' "${BASH_SOURCE[0]}"
    exit 2
}

while [[ $# -gt 0 ]]; do
    case $1 in
        --cli) cli=$2; shift 2 ;;
        --runs) runs=$2; shift 2 ;;
        --data) data=$2; shift 2 ;;
        --fixtures) fixtures=$2; shift 2 ;;
        --mib) mib=$2; shift 2 ;;
        --bombs) bombs=1; shift ;;
        -h|--help) usage ;;
        *) echo "archive.sh: unknown argument '$1'" >&2; usage ;;
    esac
done

if [[ -z $cli ]]; then
    for candidate in "$root"/build/bench/cli/quintolane-cli "$root"/build-bench/cli/quintolane-cli \
                     "$root"/build/dev/cli/quintolane-cli; do
        if [[ -x $candidate ]]; then
            cli=$candidate
            break
        fi
    done
fi
if [[ -z $cli || ! -x $cli ]]; then
    echo "archive.sh: quintolane-cli not found; build it (cmake --build --preset bench) or pass --cli PATH" >&2
    exit 2
fi
for tool in zip unzip python3; do
    command -v "$tool" >/dev/null || { echo "archive.sh: $tool is needed (Debian package '$tool')" >&2; exit 2; }
done

mkdir -p "$data"
scratch=$(mktemp -d "$data/archive.XXXXXX")
trap 'rm -rf "$scratch"' EXIT

# --- the archive ------------------------------------------------------------------------------

text="$data/real-crlf-${mib}M.ged"
if [[ ! -s $text ]]; then
    [[ -d $fixtures ]] || { echo "archive.sh: no folder of real GEDCOM files at $fixtures" >&2; exit 2; }
    echo "making $text from $fixtures..." >&2
    python3 "$here/make_real.py" --fixtures "$fixtures" --mib "$mib" --ends crlf -o "$text.part" > "$text.lines"
    mv "$text.part" "$text"
fi
archive="$data/real-crlf-${mib}M.gdz"
if [[ ! -s $archive || $archive -ot $text ]]; then
    echo "making $archive (zip -6)..." >&2
    mkdir "$scratch/pack"
    cp "$text" "$scratch/pack/gedcom.ged"
    (cd "$scratch/pack" && zip -q -6 "$archive.part" gedcom.ged)
    mv "$archive.part" "$archive"
    rm -rf "$scratch/pack"
fi
cat "$archive" "$text" > /dev/null  # warm page cache, as for every run below

# --- side by side -----------------------------------------------------------------------------

seconds() {  # CMD... -> wall seconds of the command, run through the shell
    local start end
    sync
    start=$(date +%s%N)
    bash -c "$1"
    end=$(date +%s%N)
    awk -v s="$start" -v e="$end" 'BEGIN { printf "%.4f\n", (e - s) / 1e9 }'
}

median() {  # numbers on standard input -> their median
    sort -g | awk '{ v[NR] = $1 } END { if (NR % 2) print v[(NR + 1) / 2]; else print (v[NR / 2] + v[NR / 2 + 1]) / 2 }'
}

mkdir -p "$scratch/chain"
: > "$scratch/tool"; : > "$scratch/unzip"; : > "$scratch/plain"; : > "$scratch/zip"; : > "$scratch/chain.sum"
for ((round = 1; round <= runs; round++)); do
    tool_run() {
        rm -f "$scratch/out.gdz"
        seconds "'$cli' -q '$archive' -o '$scratch/out.gdz'" >> "$scratch/tool"
    }
    chain_run() {
        rm -f "$scratch/text.ged" "$scratch/chain/gedcom.ged" "$scratch/chain.gdz"
        local a b c
        a=$(seconds "unzip -p '$archive' gedcom.ged > '$scratch/text.ged'")
        b=$(seconds "'$cli' -q '$scratch/text.ged' -o '$scratch/chain/gedcom.ged'")
        c=$(seconds "cd '$scratch/chain' && zip -q -6 ../chain.gdz gedcom.ged")
        echo "$a" >> "$scratch/unzip"; echo "$b" >> "$scratch/plain"; echo "$c" >> "$scratch/zip"
        awk -v a="$a" -v b="$b" -v c="$c" 'BEGIN { printf "%.4f\n", a + b + c }' >> "$scratch/chain.sum"
    }
    if ((round % 2)); then tool_run; chain_run; else chain_run; tool_run; fi
done

unzip -p "$scratch/out.gdz" gedcom.ged | cmp - "$scratch/chain/gedcom.ged" ||
    { echo "archive.sh: the archive's gedcom.ged differs from the plain run's result" >&2; exit 1; }

tool_s=$(median < "$scratch/tool")
chain_s=$(median < "$scratch/chain.sum")
echo "== $(basename "$archive"): $(stat -c %s "$archive") bytes, gedcom.ged $(stat -c %s "$text") bytes;" \
     "medians of $runs alternating rounds, warm page cache, sync before every command"
printf '%-40s %8.3f s\n' "quintolane-cli ARCHIVE -o OUT.gdz" "$tool_s"
printf '%-40s %8.3f s\n' "unzip -p ARCHIVE gedcom.ged > TEXT" "$(median < "$scratch/unzip")"
printf '%-40s %8.3f s\n' "quintolane-cli TEXT -o gedcom.ged" "$(median < "$scratch/plain")"
printf '%-40s %8.3f s\n' "zip -6 NEW gedcom.ged" "$(median < "$scratch/zip")"
printf '%-40s %8.3f s\n' "the three in a row" "$chain_s"
awk -v t="$tool_s" -v c="$chain_s" 'BEGIN { r = t / c; printf "ratio %.2f, goal 1.5: %s\n", r, r <= 1.5 ? "met" : "MISSED" }'
echo "tool runs: $(tr '\n' ' ' < "$scratch/tool")"
echo "chains:    $(tr '\n' ' ' < "$scratch/chain.sum")"

rm -f "$scratch/out.gdz"
read -r secs peak status < <(python3 "$here/peak_anon.py" "$cli" -q "$archive" -o "$scratch/out.gdz" 2>&1 >/dev/null)
echo "peak anonymous memory of one run: $peak MiB ($secs s, exit $status); goal 64 MiB:" \
     "$(awk -v p="$peak" 'BEGIN { print p < 64 ? "met" : "MISSED" }')"

# --- bombs ------------------------------------------------------------------------------------

if ((bombs)); then
    echo "== bombs: archives of a few MiB whose gedcom.ged is very large"
    for gib in 1 6; do
        bomb="$data/bomb-${gib}G.gdz"
        if [[ ! -s $bomb ]]; then
            echo "making $bomb..." >&2
            python3 - "$bomb.part" "$gib" <<'PYTHON'
import sys, zipfile
record = b"0 @I1@ INDI\r\n1 NAME Jean /Dupont/\r\n2 GIVN Jean\r\n2 SURN Dupont\r\n1 BIRT\r\n2 DATE 1 JAN 1900\r\n"
block = record * ((1 << 20) // len(record))
size = int(sys.argv[2]) << 30
with zipfile.ZipFile(sys.argv[1], "w") as archive:
    info = zipfile.ZipInfo("gedcom.ged", (2025, 1, 1, 0, 0, 0))
    info.compress_type = zipfile.ZIP_DEFLATED
    with archive.open(info, "w", force_zip64=True) as text:
        text.write(b"0 HEAD\r\n")
        for _ in range(size // len(block)):
            text.write(block)
        text.write(b"0 TRLR\r\n")
PYTHON
            mv "$bomb.part" "$bomb"
        fi
        rm -f "$scratch/out.gdz"
        read -r secs peak status < <(python3 "$here/peak_anon.py" "$cli" -q "$bomb" -o "$scratch/out.gdz" 2>&1 >/dev/null)
        echo "$(basename "$bomb") ($(stat -c %s "$bomb") bytes): $secs s, peak anonymous memory $peak MiB," \
             "exit $status; goal 64 MiB: $(awk -v p="$peak" 'BEGIN { print p < 64 ? "met" : "MISSED" }')"
        rm -f "$scratch/out.gdz"
    done
fi
