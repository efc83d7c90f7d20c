#!/usr/bin/env bash
# The bash completion of quintolane-cli over a folder of names with blanks and quotes: first the
# completion function driven as bash drives it (COMP_WORDS, COMP_CWORD, COMP_LINE, COMP_POINT),
# then TAB pressed in an interactive bash, to see the name as readline writes it on the line.
#   completion_test.sh COMPLETION_FILE
set -uo pipefail
completion=$(realpath "$1")
press_tab=$(dirname "$(realpath "$0")")/press_tab.py
folder=$(mktemp -d "${TMPDIR:-/tmp}/quintolane-completion-XXXXXX")
trap 'rm -rf "$folder"' EXIT
cd "$folder" || exit 1
touch "mon arbre.ged" "archive de famille.gdz" "NOTES.GED" "l'arbre.ged" 'le "vrai" arbre.txt' "photo de famille.png"
mkdir "mes résultats"

# Nothing of the user's own settings (~/.bash_completion, ~/.inputrc) plays a part.
export HOME=$folder LC_ALL=C.UTF-8 INPUTRC=/dev/null
source /usr/share/bash-completion/bash_completion || exit 1
source "$completion" || exit 1
failures=0

# The replies to LINE, one a line, sorted; WORDS are LINE as readline splits it (at blanks and at
# "="), the last one the word being completed.
replies() {
    local line=$1
    shift
    COMP_WORDS=("$@")
    COMP_CWORD=$(($# - 1))
    COMP_LINE=$line
    COMP_POINT=${#line}
    COMPREPLY=()
    _quintolane_cli quintolane-cli "${COMP_WORDS[COMP_CWORD]}" "${COMP_WORDS[COMP_CWORD - 1]}"
    printf '%s\n' "${COMPREPLY[@]}" | LC_ALL=C sort
}

expect() {
    local line=$1 expected=$2 got
    shift 2
    got=$(replies "$line" "$@")
    if [ "$got" != "$expected" ]; then
        printf 'ÉCHEC : « %s »\n  attendu : %s\n  obtenu  : %s\n' "$line" "${expected//$'\n'/ | }" "${got//$'\n'/ | }"
        failures=$((failures + 1))
    fi
}

sources=$'NOTES.GED\narchive de famille.gdz\nl\'arbre.ged\nle "vrai" arbre.txt\nmes résultats\nmon arbre.ged'
expect 'quintolane-cli ' "$sources" quintolane-cli ''
expect 'quintolane-cli mon' 'mon arbre.ged' quintolane-cli mon
expect "quintolane-cli 'mon a" 'mon arbre.ged' quintolane-cli "'mon a"
expect 'quintolane-cli -n N' 'NOTES.GED' quintolane-cli -n N
expect 'quintolane-cli --output=' "$sources"$'\nphoto de famille.png' quintolane-cli --output =
expect 'quintolane-cli --output=ph' 'photo de famille.png' quintolane-cli --output = ph
expect 'quintolane-cli -o ph' 'photo de famille.png' quintolane-cli -o ph
expect 'quintolane-cli --output-dir=' 'mes résultats' quintolane-cli --output-dir =
expect 'quintolane-cli -d m' 'mes résultats' quintolane-cli -d m
expect 'quintolane-cli --rep' '--report' quintolane-cli --rep
expect 'quintolane-cli --out' $'--output\n--output-dir' quintolane-cli --out
expect 'quintolane-cli --report=' '' quintolane-cli --report =

# What is typed, then the line once TAB has completed it.
typed=('quintolane-cli mon' 'quintolane-cli mon\ a' 'quintolane-cli "mon a' "quintolane-cli l\\'"
       'quintolane-cli le\ \"' 'quintolane-cli --output=ph' 'quintolane-cli -d mes')
completed=('quintolane-cli mon\ arbre.ged ' 'quintolane-cli mon\ arbre.ged ' 'quintolane-cli "mon arbre.ged" '
           "quintolane-cli l\\'arbre.ged " 'quintolane-cli le\ \"vrai\"\ arbre.txt '
           'quintolane-cli --output=photo\ de\ famille.png ' 'quintolane-cli -d mes\ résultats/')
mapfile -t shown < <(python3 "$press_tab" "$completion" "$folder" "${typed[@]}")
for k in "${!typed[@]}"; do
    if [ "${shown[k]-}" != "${completed[k]}" ]; then
        printf 'ÉCHEC : « %s » + TAB\n  attendu : « %s »\n  obtenu  : « %s »\n' "${typed[k]}" "${completed[k]}" "${shown[k]-}"
        failures=$((failures + 1))
    fi
done

[ "$failures" -eq 0 ] && echo "Complétion de quintolane-cli : tous les cas passent."
exit $((failures > 0))
