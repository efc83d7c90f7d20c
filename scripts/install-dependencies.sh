#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quintolane need, when missing.
#   install-dependencies.sh run    what building and starting the program needs
#   install-dependencies.sh test   that, plus what the tests, the sanitizer build and the fuzzer need
set -euo pipefail

packages=(cmake ninja-build g++ pkg-config libzip-dev
          qt6-base-dev qt6-base-dev-tools qt6-multimedia-dev qt6-translations-l10n libgl1-mesa-dev
          fonts-dejavu-core)
if [ "${1:-run}" = "test" ]; then
    packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev python3
               dpkg-dev lintian desktop-file-utils appstream
               shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin  # file types as desktops see them
               bash-completion  # the helpers the tool's completion is written with
               locales)  # the sources the tests compile their en_US and fr_FR locales from
fi

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installation des paquets manquants : ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "Il manque des paquets (${missing[*]}) et ni root ni sudo ne sont disponibles." >&2
    exit 1
fi
"${as_root[@]}" apt-get update
DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
