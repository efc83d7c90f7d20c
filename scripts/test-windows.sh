#!/usr/bin/env bash
# Builds the core and the tool for Windows with MinGW-w64 and tests them under Wine: the windows
# workflow (the build, the portable tests through ctest, the zip of the download), then the tool's
# bytes compared with the Linux tool's on every fixture. One Wine server serves the whole run, in a
# Wine prefix of the build folder's own, made once, whose regional settings give the figures of
# the C locale that the Linux tool is compared in.
#   test-windows.sh [LINUX-TOOL]      (by default build/ci/cli/quintolane-cli, which the ci workflow makes)
set -euo pipefail
cd "$(dirname "$0")/.."

linux_tool=${1:-build/ci/cli/quintolane-cli}
[ -x "$linux_tool" ] || { echo "test-windows.sh : l'outil Linux $linux_tool manque (cmake --workflow --preset ci)." >&2; exit 1; }

export WINEPREFIX=$PWD/build/windows/wine-prefix
export WINEDEBUG=-all
wine_run=cmake/toolchains/wine-run
mkdir -p build/windows
if [ ! -f "$WINEPREFIX/system.reg" ]; then
    echo "== Préfixe Wine : $WINEPREFIX"
    wineboot --init >/dev/null 2>&1 || { rm -rf "$WINEPREFIX"; wineboot --init >/dev/null 2>&1; }
fi
# The run's own server, which stays until the end: one that an earlier start left goes first.
wineserver -k 2>/dev/null || true
wineserver -w
wineserver -p
trap 'wineserver -k 2>/dev/null || true' EXIT
for setting in "sThousand=" "sTimeFormat=HH:mm:ss"; do
    "$wine_run" reg add 'HKCU\Control Panel\International' /v "${setting%%=*}" /t REG_SZ /d "${setting#*=}" /f >/dev/null
done

echo "== cmake --workflow --preset windows"
cmake --workflow --preset windows

echo "== L'outil Windows sous Wine contre l'outil Linux, sur chaque fichier de test"
python3 tests/cli/compare-with-linux.py --linux "$linux_tool" --windows build/windows/cli/quintolane-cli.exe \
    --wine "$wine_run" tests/fixtures tests/fuzz/corpus
