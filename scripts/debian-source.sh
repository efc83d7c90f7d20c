#!/usr/bin/env bash
# Unpacks the Debian source package of PACKAGE, with Debian's patches applied, into FOLDER:
#   debian-source.sh PACKAGE FOLDER
# The source files are downloaded with `apt-get source` once, into a cache outside the tree
# (QUINTOLANE_CACHE, by default ~/.cache/quintolane), under the version apt offers, and checked
# by dpkg-source against the checksums of the package's .dsc file each time they are unpacked.
# apt needs a deb-src line for the Debian archive (scripts/install-dependencies.sh adds one).
set -euo pipefail

package=$1
folder=$2
cache=${QUINTOLANE_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/quintolane}/debian-sources
mkdir -p "$cache"

# The files of the version apt would fetch: "'URI' NAME SIZE HASH" lines.
uris=$(apt-get source --print-uris -qq "$package" 2>/dev/null || true)
dsc=$(awk '$2 ~ /\.dsc$/ {print $2; exit}' <<<"$uris")
if [ -z "$dsc" ]; then
    echo "debian-source.sh : les sources Debian de « $package » sont introuvables ;" \
         "il faut une ligne deb-src (bash scripts/install-dependencies.sh test l'ajoute)." >&2
    exit 1
fi
version_folder="$cache/${dsc%.dsc}"
if [ ! -f "$version_folder/$dsc" ]; then
    mkdir -p "$version_folder"
    (cd "$version_folder" && apt-get source --download-only -qq "$package" >/dev/null 2>&1) || {
        rm -rf "$version_folder"
        echo "debian-source.sh : le téléchargement des sources de « $package » a échoué." >&2
        exit 1
    }
fi

rm -rf "$folder"
mkdir -p "$(dirname "$folder")"
# The .dsc came through apt, which checked it against the archive's signed index; dpkg-source
# checks the tarballs against it, and would only warn that it cannot check its signature itself.
if ! log=$(dpkg-source --no-copy -x "$version_folder/$dsc" "$folder" 2>&1); then
    echo "$log" >&2
    exit 1
fi
echo "Sources Debian de $package : ${dsc%.dsc}"
