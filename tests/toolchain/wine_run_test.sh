#!/bin/sh
# wine-run, the runner of the Windows tests, over a stand-in for Wine that fails or succeeds as
# each case says: a program is started once more only when Wine could not start it, never when it
# ran and failed.
#   wine_run_test.sh WINE-RUN
set -u
wine_run=$1
folder=$(mktemp -d "${TMPDIR:-/tmp}/quintolane-wine-run-XXXXXX") || exit 1
trap 'rm -rf "$folder"' EXIT

# The stand-in: what its first and later starts do, after the case's name.
cat >"$folder/wine" <<'STAND_IN'
#!/bin/sh
starts=$(($(cat "$FAKE_WINE_STARTS" 2>/dev/null || echo 0) + 1))
echo "$starts" >"$FAKE_WINE_STARTS"
[ "$starts" -eq 1 ] && what=$FAKE_WINE_FIRST || what=$FAKE_WINE_LATER
case $what in
    silent-53) exit 53 ;;
    loader-words) echo "wine: could not load kernel32.dll, status c0000135" >&2; exit 1 ;;
    says-why) echo "programme : le fichier manque" >&2; exit 3 ;;
    writes-then-fails) echo "à moitié"; exit 1 ;;
    silent-success) exit 0 ;;
    runs) echo "fait : $*"; exit 0 ;;
esac
STAND_IN
chmod +x "$folder/wine"

failures=0
# case FIRST LATER: expected status, starts, standard output and the last line of standard error.
expect() {
    name=$1 first=$2 later=$3 status=$4 starts=$5 out=$6 err_end=$7
    rm -f "$folder/starts"
    got_out=$(FAKE_WINE_STARTS=$folder/starts FAKE_WINE_FIRST=$first FAKE_WINE_LATER=$later \
        QUINTOLANE_WINE=$folder/wine "$wine_run" prog.exe a b 2>"$folder/err")
    got_status=$?
    got_starts=$(cat "$folder/starts")
    got_err_end=$(tail -n 1 "$folder/err")
    if [ "$got_status" != "$status" ] || [ "$got_starts" != "$starts" ] || [ "$got_out" != "$out" ] ||
        [ "$got_err_end" != "$err_end" ]; then
        echo "ÉCHEC $name : statut $got_status, $got_starts démarrage(s), sortie « $got_out », erreur « $got_err_end »"
        failures=$((failures + 1))
    fi
}

expect "échec muet puis réussite" silent-53 runs 0 2 "fait : prog.exe a b" \
    "wine-run: Wine n'a pas démarré le programme (statut 53) ; nouvel essai :"
expect "mots du chargeur puis réussite" loader-words runs 0 2 "fait : prog.exe a b" \
    "wine: could not load kernel32.dll, status c0000135"
expect "deux échecs muets" silent-53 silent-53 53 2 "" \
    "wine-run: Wine n'a pas démarré le programme (statut 53) ; nouvel essai :"
expect "un programme qui dit pourquoi il échoue" says-why runs 3 1 "" "programme : le fichier manque"
expect "un programme qui écrit puis échoue" writes-then-fails runs 1 1 "à moitié" ""
expect "une réussite sans un mot" silent-success runs 0 1 "" ""
[ "$failures" -eq 0 ] && echo "wine-run : tous les cas passent."
exit "$failures"
