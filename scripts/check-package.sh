#!/usr/bin/env bash
# Builds the Debian package and checks it as a user's system would take it: lintian, the desktop
# entry and the software-centre description, the file types the desktop gives GEDCOM files and
# GEDZIP archives once it is installed, then the programs taken out of the package and run by an
# ordinary user on a copy of a sample file, whose results must land beside that copy.
set -euo pipefail
cd "$(dirname "$0")/.."

cmake --workflow --preset package
debs=(build/package/quintolane_*_"$(dpkg --print-architecture)".deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || { echo "Paquet introuvable dans build/package" >&2; exit 1; }
deb=${debs[0]}

echo "== lintian"
lintian --fail-on error,warning "$deb"

echo "== dépendances"
# dpkg-shlibdeps finds what the programs link: Qt's network module for the single window,
# libcanberra for the notices' sounds.
depends=$(dpkg-deb -f "$deb" Depends)
echo "$depends"
for library in libqt6network6 libcanberra0 libzip4; do
    grep -q "$library" <<<"$depends" || { echo "Le paquet ne dépend pas de $library." >&2; exit 1; }
done

work=$(mktemp -d)
trap 'pkill -u nobody -f "$work/root/usr/bin/quintolane" 2>/dev/null || true; rm -rf "$work"' EXIT
chmod 755 "$work"
dpkg-deb -x "$deb" "$work/root"

echo "== desktop-file-validate et appstreamcli validate"
desktop-file-validate "$work/root/usr/share/applications/quintolane.desktop"
appstreamcli validate --no-net "$work"/root/usr/share/metainfo/*.metainfo.xml

echo "== types de fichiers de la copie installée : xdg-mime et gio"
# What the triggers of shared-mime-info and desktop-file-utils do when the package is installed.
XDG_DATA_DIRS="$work/root/usr/share:/usr/share" update-mime-database "$work/root/usr/share/mime"
update-desktop-database "$work/root/usr/share/applications"
mkdir "$work/types"
cp tests/fixtures/famille.ged "$work/types/gedcom.ged"
(cd "$work/types" && python3 -m zipfile -c "mon arbre.gdz" gedcom.ged && mv gedcom.ged "mon arbre.ged")
# Runs a command as under the given desktop, seeing the installed copy beside the system's own files.
as_desktop() {
    env -i PATH="$work/root/usr/bin:$PATH" HOME="$work/types" XDG_CURRENT_DESKTOP="$1" \
        XDG_DATA_DIRS="$work/root/usr/share:/usr/share" "${@:2}"
}
# X-Generic asks File::MimeInfo (mimetype), GNOME asks GIO, as the file managers do.
for desktop in X-Generic GNOME; do
    for expected in "mon arbre.gdz:application/vnd.familysearch.gedcom+zip" "mon arbre.ged:application/x-gedcom"; do
        file=${expected%%:*}
        type=$(as_desktop "$desktop" xdg-mime query filetype "$work/types/$file")
        echo "$desktop : $file -> $type"
        [ "$type" = "${expected#*:}" ] || { echo "Type attendu : ${expected#*:}" >&2; exit 1; }
    done
done
# Read whole before it is searched: grep -q would stop at the first match and could leave gio
# writing into a closed pipe, which pipefail counts as a failure.
offered=$(as_desktop GNOME gio mime application/vnd.familysearch.gedcom+zip)
grep -q "quintolane.desktop" <<<"$offered" ||
    { echo "$offered" >&2; echo "Quintolane n'est pas proposé pour les archives GEDZIP." >&2; exit 1; }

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
# The program's own notice sounds come with it, for desktops whose sound theme has none.
for sound in saved stopped; do
    [ -s "$work/root/usr/share/quintolane/sounds/$sound.wav" ] ||
        { echo "Son $sound.wav absent du paquet." >&2; exit 1; }
done
echo "Paquet vérifié : $deb"
