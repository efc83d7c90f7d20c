#!/usr/bin/env bash
# Builds Quintolane for Windows with MinGW-w64 and tests it under Wine: the windows workflow (the
# core, the tool and the window against the Qt of build-qt-windows.sh, built or found in its cache;
# the portable tests and the window's tests through ctest; the zip of the tool and the window's
# installer), then the tool's bytes compared with the Linux tool's on every fixture, then the
# installer's silent round trip. One Wine server serves the whole run, in a Wine prefix of the
# build folder's own, made once, whose regional settings give the figures of the C locale that the
# Linux tool is compared in; the windows show on an X server of the run's own, with a window
# manager, so that they are shown at once.
#   test-windows.sh [LINUX-TOOL]      (by default build/ci/cli/quintolane-cli, which the ci workflow makes)
set -euo pipefail
cd "$(dirname "$0")/.."

linux_tool=${1:-build/ci/cli/quintolane-cli}
[ -x "$linux_tool" ] || { echo "test-windows.sh : l'outil Linux $linux_tool manque (cmake --workflow --preset ci)." >&2; exit 1; }

export WINEPREFIX=$PWD/build/windows/wine-prefix
export WINEDEBUG=-all
# Wine's menu builder would copy the installer's Start-menu entry into the desktop's menus.
export WINEDLLOVERRIDES="winemenubuilder.exe="
wine_run=cmake/toolchains/wine-run
mkdir -p build/windows
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== Préfixe Wine : $WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || { rm -rf "$WINEPREFIX"; wineboot --init >/dev/null 2>&1; }
fi
# The run's own X server and window manager.
source scripts/lib/wine-desktop.sh
start_wine_desktop "test-windows.sh : Xvfb ne démarre pas."
# The run's own server, which stays until the end: one that an earlier start left goes first.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p </dev/null >/dev/null 2>&1
# The figures of the C locale. Wine sets the regional settings afresh whenever a program starts
# under another locale than the one before (the window's tests run in French): set again before
# the comparison, from the same environment as its runs.
c_locale_figures() {
    for setting in "sThousand=" "sTimeFormat=HH:mm:ss"; do
        "$wine_run" reg add 'HKCU\Control Panel\International' /v "${setting%%=*}" /t REG_SZ /d "${setting#*=}" /f \
            >/dev/null
    done
}
c_locale_figures

echo "== cmake --workflow --preset windows"
cmake --workflow --preset windows

echo "== L'outil Windows sous Wine contre l'outil Linux, sur chaque fichier de test"
c_locale_figures
python3 tests/cli/compare-with-linux.py --linux "$linux_tool" --windows build/windows/cli/quintolane-cli.exe \
    --wine "$wine_run" tests/fixtures tests/fuzz/corpus

echo "== L'installateur de la fenêtre, aller et retour, en silence"
bash scripts/test-windows-installer.sh build/windows/quintolane-*-setup.exe "$linux_tool"
