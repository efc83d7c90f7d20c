#!/usr/bin/env bash
# Checks the Qt for Windows that build-qt-windows.sh makes (building it first when needed): builds
# a small window and a Qt Test program against it with the MinGW-w64 cross compiler, deploys each
# beside its DLLs and plugins, and runs them under Wine on a private X server with a window manager:
#   the window with -platform windows, which checks the platform and style plugins, Qt's French
#   texts and a local socket, then ends once it is on the screen;
#   the Qt Test program with -platform windows, and again with -platform offscreen;
#   an NSIS installer of the window, installed silently for the user, the installed window started,
#   then uninstalled silently, nothing of it left.
# Prints how long each step took. Builds in build/qt-windows-check/ (Wine's prefix is kept there).
set -euo pipefail
cd "$(dirname "$0")/.."

target=x86_64-w64-mingw32
build=$PWD/build/qt-windows-check
qt=$(bash scripts/build-qt-windows.sh)

say() { echo "Vérification de Qt pour Windows : $*" >&2; }
seconds_since() {
    local tenths=$((($(date +%s%N) - $1) / 100000000))
    echo "$((tenths / 10)).$((tenths % 10))"
}

cmake --no-warn-unused-cli -G Ninja -S scripts/qt-windows-check -B "$build" -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_SYSTEM_NAME=Windows -DCMAKE_SYSTEM_PROCESSOR=x86_64 \
    -DCMAKE_CXX_COMPILER="$target-g++-posix" -DCMAKE_RC_COMPILER="$target-windres" \
    -DCMAKE_FIND_ROOT_PATH="$qt;/usr/$target" -DCMAKE_PREFIX_PATH="$qt/lib/cmake" \
    -DCMAKE_FIND_ROOT_PATH_MODE_PROGRAM=NEVER -DCMAKE_FIND_ROOT_PATH_MODE_LIBRARY=ONLY \
    -DCMAKE_FIND_ROOT_PATH_MODE_INCLUDE=ONLY -DCMAKE_FIND_ROOT_PATH_MODE_PACKAGE=ONLY \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake >/dev/null
nice cmake --build "$build"

# A Wine prefix of our own and a private X server.
# Wine passes none of the host's QT_* variables on to a program, but WINEQT_X reaches it as QT_X:
# here the test program's report goes to standard output instead of the debugger's channel, and
# the offscreen platform gets fonts to draw with.
export WINEPREFIX=$build/wine WINEARCH=win64 WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml,winemenubuilder.exe=" \
    WINEQT_FORCE_STDERR_LOGGING=1 WINEQT_QPA_FONTDIR='Z:\usr\share\fonts\truetype\dejavu'
source scripts/lib/wine-desktop.sh
start_wine_desktop "Vérification de Qt pour Windows : Xvfb ne démarre pas"

started=$(date +%s%N)
# Wine's services outlive the program that starts them, keeping its output open: they are started
# here, apart, so that nothing waits on the programs' output after they end.
mkdir -p "$WINEPREFIX"
wineserver -p </dev/null >/dev/null 2>&1
wineboot -i </dev/null >/dev/null 2>&1
say "Wine prêt en $(seconds_since "$started") s ($WINEPREFIX)"

failed=0
run() {
    local what=$1
    shift
    local started
    started=$(date +%s%N)
    if timeout 120 wine "$@" </dev/null >"$scratch/output" 2>&1; then
        say "$what : réussi en $(seconds_since "$started") s"
        tr -d '\r' <"$scratch/output" | grep -E '^Totals| : (oui|NON)$' >&2 || true
    else
        local status=$?
        say "$what : ÉCHEC (code $status) après $(seconds_since "$started") s"
        tail -n 30 "$scratch/output" >&2
        failed=1
    fi
}
run "la fenêtre (-platform windows)" "$build/hello.exe" --check -platform windows
run "Qt Test (-platform windows)" "$build/tst_window.exe" -platform windows
run "Qt Test (-platform offscreen)" "$build/tst_window.exe" -platform offscreen

# The window's installer, made with NSIS, installed silently for this user alone, the installed
# window started, then uninstalled silently: nothing it added may be left.
started=$(date +%s%N)
makensis -V2 -DDEPLOYED="$build" -DOUTPUT="$build/hello-setup.exe" scripts/qt-windows-check/hello-setup.nsi >&2
say "installateur fait en $(seconds_since "$started") s ($(du -h "$build/hello-setup.exe" | cut -f1))"
windows_folder() { wine cmd /c "echo %$1%" </dev/null 2>/dev/null | tr -d '\r'; }
installed_windows=$(windows_folder LOCALAPPDATA)'\Programs\QtWindowsCheck'
installed=$(winepath -u "$installed_windows" 2>/dev/null)
shortcut=$(winepath -u "$(windows_folder APPDATA)\Microsoft\Windows\Start Menu\Programs" 2>/dev/null)
shortcut+="/Vérification de Qt pour Windows.lnk"
uninstall_key='HKCU\Software\Microsoft\Windows\CurrentVersion\Uninstall\QtWindowsCheck'
in_registry() { wine reg query "$uninstall_key" </dev/null >/dev/null 2>&1; }
expect() {
    if ! eval "$2"; then
        say "$1 : NON"
        failed=1
    fi
}
run "installation silencieuse" "$build/hello-setup.exe" /S
expect "programme installé dans $installed_windows" '[ -f "$installed/hello.exe" ]'
expect "entrée du menu Démarrer" '[ -f "$shortcut" ]'
expect "inscrit dans la liste des programmes" in_registry
run "la fenêtre installée" "$installed_windows\hello.exe" --check
started=$(date +%s%N)
run "désinstallation silencieuse" "$installed_windows\desinstaller.exe" /S
# The uninstaller goes on from a copy of itself in the temporary folder, to be able to remove its
# own file: its end is seen when the folder is gone.
for _ in $(seq 100); do
    [ -e "$installed" ] || break
    sleep 0.1
done
say "désinstallation finie en $(seconds_since "$started") s"
expect "dossier du programme enlevé" '[ ! -e "$installed" ]'
expect "entrée du menu Démarrer enlevée" '[ ! -e "$shortcut" ]'
expect "retiré de la liste des programmes" '! in_registry'
exit $failed
