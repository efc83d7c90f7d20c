# Sourced by the scripts that show Windows programs under Wine: an X server of the script's own
# (its number chosen by the server itself) with a window manager, and, when the script exits, the
# end of its Wine server (that of WINEPREFIX), the window manager, the X server and `scratch`.
#   start_wine_desktop MESSAGE
# makes `scratch`, a temporary folder the caller may use too, sets DISPLAY and the trap on EXIT; when
# the X server does not start, it prints MESSAGE on standard error and ends the script (status 1).

start_wine_desktop() {
    scratch=$(mktemp -d)
    Xvfb -displayfd 3 -screen 0 1280x900x24 -nolisten tcp 3>"$scratch/display" 2>/dev/null &
    wine_desktop_xvfb=$!
    trap stop_wine_desktop EXIT
    for _ in $(seq 100); do
        [ -s "$scratch/display" ] && break
        sleep 0.1
    done
    [ -s "$scratch/display" ] || { echo "$1" >&2; exit 1; }
    export DISPLAY=:$(cat "$scratch/display")
    # With a window manager a window is shown at once; without one, Wine waits about 2 s for each.
    openbox </dev/null >/dev/null 2>&1 &
    wine_desktop_openbox=$!
}

stop_wine_desktop() {
    wineserver -k 2>/dev/null || true
    kill "${wine_desktop_openbox:-}" "$wine_desktop_xvfb" 2>/dev/null || true
    rm -rf "$scratch"
}
