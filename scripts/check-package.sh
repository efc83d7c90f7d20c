#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's system would take it: lintian, the desktop
# entry and the software-centre description, then the programs taken out of the package and run
# by an ordinary user on a copy of a sample file, whose results must land beside that copy.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset package
debs=(build/package/quintolane_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "Paquet introuvable dans build/package" >&2; exit 1; }
deb=${debs[0]}

echo "== lintian"
lintian --fail-on error,warning "$deb"

work=$(mktemp -d)
trap 'pkill -u nobody -f "$work/root/usr/bin/quintolane" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
dpkg-deb -x "$deb" "$work/root"

echo "== desktop-file-validate et appstreamcli validate"
desktop-file-validate "$work/root/usr/share/applications/quintolane.desktop"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml

# The sample, in a folder of the ordinary user's own; the programs' folder is root's.
mkdir "$work/cli" "$work/window"
cp tests/fixtures/famille.ged "$work/cli/"
cp tests/fixtures/famille.ged "$work/window/"
chown -R nobody "$work/cli" "$work/window"

echo "== quintolane-cli, comme utilisateur ordinaire"
(cd "$work/cli" && runuser -u nobody -- "$work/root/usr/bin/quintolane-cli" famille.ged)
cmp tests/fixtures/famille-attendu.ged "$work"/cli/GED_*.ged

echo "== quintolane FICHIER, comme utilisateur ordinaire, sans écran"
runuser -u nobody -- env QT_QPA_PLATFORM=offscreen HOME="$work/window" \
    "$work/root/usr/bin/quintolane" "$work/window/famille.ged" >"$work/window.log" 2>&1 &
for _ in $(seq 300); do
    compgen -G "$work/window/GED_*.ged" >/dev/null && break
    sleep 0.1
done
compgen -G "$work/window/GED_*.ged" >/dev/null || { cat "$work/window.log" >&2; echo "Aucun résultat à côté du fichier." >&2; exit 1; }
# Complete as soon as it has its name: the result is renamed into place once written.
cmp tests/fixtures/famille-attendu.ged "$work"/window/GED_*.ged
echo "Paquet vérifié : $deb"
