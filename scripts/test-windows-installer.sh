#!/usr/bin/env bash
# The window's installer, round trip, silently under Wine, as a user would go through it:
#   install it for this user alone (setup.exe /S), and find the program, its Start-menu entry, its
#   "Ouvrir avec Quintolane" on .ged and .gdz files and its entry in the installed programs;
#   run the installed tool on the fixtures, which must give the Linux tool's bytes;
#   open a file with the installed window as the desktop would ("Ouvrir avec Quintolane"): the
#   result is saved beside the program with the Linux tool's bytes, the saved notice shows, and
#   the program ends when its window is closed;
#   uninstall it (desinstaller.exe /S): nothing it added is left, in the files or the registry.
#   test-windows-installer.sh SETUP.EXE LINUX-TOOL
# Wine's prefix (WINEPREFIX), its server and an X server (DISPLAY) are the caller's.
set -euo pipefail
cd "$(dirname "$0")/.."
setup=${1:?usage: test-windows-installer.sh SETUP.EXE LINUX-TOOL}
linux_tool=${2:?usage: test-windows-installer.sh SETUP.EXE LINUX-TOOL}

# Wine now and then fails to start a program; wine-run starts it once more when it did.
wine_run=cmake/toolchains/wine-run

say() { echo "Installateur : $*" >&2; }
failed=0
# expect WHAT CHECK [WHAT-WAS-FOUND]: the check's outcome, and on a failure what was found if given.
expect() {
    if eval "$2"; then
        say "$1 : oui"
    else
        say "$1 : NON${3:+ ($3)}"
        failed=1
    fi
}
windows_folder() { "$wine_run" cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r'; }
in_registry() { "$wine_run" reg query "$1" </dev/null >/dev/null 2>&1; }
registry_value() { "$wine_run" reg query "$1" /ve </dev/null 2>/dev/null | tr -d '\r' | sed -n 's/^ *(Default) *REG_SZ *//p;s/^ *(par défaut) *REG_SZ *//p' || true; }
classes='HKCU\Software\Classes'
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\Quintolane'
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
# The keys and values of the user's file types, one a line: none when the user has none yet.
file_types() {
    rm -f "$work/types.reg"
    "$wine_run" reg export "$classes" "$(winepath -w "$work/types.reg")" /y </dev/null >/dev/null 2>&1 || true
    [ -f "$work/types.reg" ] || return 0
    iconv -f UTF-16 -t UTF-8 "$work/types.reg" | tr -d '\r' | grep -v -e '^$' -e '^Windows Registry' -e '^\[HKEY_CURRENT_USER\\Software\\Classes\]$' || true
}
file_types >"$work/types-before"

started=$SECONDS
"$wine_run" "$(winepath -w "$setup")" /S </dev/null >/dev/null 2>&1
installed_windows=$(windows_folder LOCALAPPDATA)'\Programs\Quintolane'
installed=$(winepath -u "$installed_windows" 2>/dev/null)
shortcut="$(winepath -u "$(windows_folder APPDATA)\Microsoft\Windows\Start Menu\Programs" 2>/dev/null)/Quintolane.lnk"
say "installé en $((SECONDS - started)) s dans $installed_windows"
expect "le programme, l'outil, Qt et ses modules installés" \
    '(for f in quintolane.exe quintolane-cli.exe Qt6Widgets.dll platforms/qwindows.dll styles/qwindowsvistastyle.dll translations/qtbase_fr.qm desinstaller.exe; do [ -f "$installed/$f" ] || exit 1; done)'
expect "entrée du menu Démarrer" '[ -f "$shortcut" ]'
expect "inscrit dans la liste des programmes" "in_registry '$uninstall_key'"
for type in ged gdz; do
    verb=$(registry_value "$classes\\SystemFileAssociations\\.$type\\shell\\Quintolane")
    expect "« Ouvrir avec Quintolane » sur les .$type" '[ "$verb" = "Ouvrir avec Quintolane" ]' \
        "lu dans le registre : « $verb »"
done

# The installed tool gives the Linux tool's bytes.
for fixture in tests/fixtures/*.ged; do
    case $fixture in *-attendu.ged) continue ;; esac
    "$linux_tool" -q -o "$work/linux.ged" "$fixture"
    rm -f "$work/windows.ged"
    "$wine_run" "$installed_windows\\quintolane-cli.exe" -q -o "$(winepath -w "$work/windows.ged")" "$(winepath -w "$fixture")" \
        </dev/null >/dev/null 2>&1 || true
    expect "l'outil installé sur $(basename "$fixture") : les octets de l'outil Linux" 'cmp -s "$work/linux.ged" "$work/windows.ged"'
done

# The installed window on a file, started by the command that the file type's verb holds.
cp tests/fixtures/famille.ged "$work/famille.ged"
"$linux_tool" -q -o "$work/linux.ged" "$work/famille.ged"
command=$(registry_value "$classes\\SystemFileAssociations\\.ged\\shell\\Quintolane\\command")
program=$(sed -n 's/^"\([^"]*\)".*/\1/p' <<<"$command")
expect "la commande du verbe lance le programme installé" '[ "$program" = "$installed_windows\\quintolane.exe" ]'
started=$SECONDS
wine "$program" "$(winepath -w "$work/famille.ged")" </dev/null >/dev/null 2>&1 &
window=$!
result=""
notice=""
for _ in $(seq 300); do
    result=$(find "$installed" -maxdepth 1 -name 'GED_*.ged' -print -quit)
    # The saved notice is the program's second window on the screen.
    if [ -n "$result" ] && [ "$(xdotool search --onlyvisible --class quintolane.exe 2>/dev/null | wc -l)" -ge 2 ]; then
        notice=1
        break
    fi
    sleep 0.1
done
expect "la fenêtre installée enregistre le résultat à côté du programme" '[ -n "$result" ]'
expect "le résultat a les octets de l'outil Linux" '[ -n "$result" ] && cmp -s "$work/linux.ged" "$result"'
expect "l'avis de sauvegarde s'affiche" '[ -n "$notice" ]'
say "fenêtre et avis en $((SECONDS - started)) s"
# The notice's OK, then the window closed as the user closes it (Alt+F4): the program ends.
xdotool search --onlyvisible --name '^Quintolane$' windowactivate --sync key --clearmodifiers Return \
    >/dev/null 2>&1 || true
for _ in $(seq 100); do
    [ "$(xdotool search --onlyvisible --class quintolane.exe 2>/dev/null | wc -l)" -lt 2 ] && break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Quintolane v' windowactivate --sync key --clearmodifiers alt+F4 \
    >/dev/null 2>&1 || true
for _ in $(seq 100); do
    kill -0 "$window" 2>/dev/null || break
    sleep 0.1
done
expect "le programme se termine quand sa fenêtre est fermée" '! kill -0 "$window" 2>/dev/null'
kill "$window" 2>/dev/null || true
# The result is the user's: taken away before the uninstaller, which would leave it there.
[ -n "$result" ] && rm -f "$result"

started=$SECONDS
"$wine_run" "$installed_windows\\desinstaller.exe" /S </dev/null >/dev/null 2>&1
# The uninstaller goes on from a copy of itself in the temporary folder, to be able to remove its
# own file: its end is seen when the folder is gone.
for _ in $(seq 100); do
    [ -e "$installed" ] || break
    sleep 0.1
done
say "désinstallé en $((SECONDS - started)) s"
expect "dossier du programme enlevé" '[ ! -e "$installed" ]'
expect "entrée du menu Démarrer enlevée" '[ ! -e "$shortcut" ]'
expect "retiré de la liste des programmes" "! in_registry '$uninstall_key'"
file_types >"$work/types-after"
expect "les types de fichiers comme avant l'installation" 'diff "$work/types-before" "$work/types-after" >&2'
exit $failed
