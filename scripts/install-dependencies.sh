#!/usr/bin/env bash
# Installs the Debian 12 packages that building, running and testing Quintolane need, when missing.
#   install-dependencies.sh [SET...]
#     run       what building and starting the program needs (always included; the default)
#     test      what the tests, the sanitizer build, the fuzzer and the format check need
#     windows   what building for Windows and testing under Wine needs: MinGW-w64, Wine, Xvfb,
#               xdotool (the installer's check), NSIS, GoogleTest's sources, and Debian's source
#               packages (a deb-src line in apt's sources, in a file of its own)
# Sets combine: `install-dependencies.sh test windows`.
set -euo pipefail

# The project's own list of Debian source archives: the system's lists are never edited.
sources_file=/etc/apt/sources.list.d/quintolane-src.sources

packages=(cmake ninja-build g++ pkg-config libzip-dev zlib1g-dev
          qt6-base-dev qt6-base-dev-tools qt6-translations-l10n libgl1-mesa-dev
          libcanberra-dev sound-theme-freedesktop  # the notices' sounds, from the desktop's theme
          fonts-dejavu-core)
want_sources=""
for set in "${@:-run}"; do
    case $set in
        run) ;;
        test)
            packages+=(libgtest-dev libbenchmark-dev clang libclang-rt-14-dev clang-format python3
                       dpkg-dev lintian desktop-file-utils appstream
                       shared-mime-info xdg-utils libfile-mimeinfo-perl libglib2.0-bin  # file types as desktops see them
                       bash-completion  # the helpers the tool's completion is written with
                       locales  # the sources the tests compile their en_US and fr_FR locales from
                       unzip) ;;  # another program reading the archives the tool writes
        windows)
            packages+=(g++-mingw-w64-x86-64-posix libz-mingw-w64-dev dpkg-dev xz-utils
                       wine wine64 xvfb xauth openbox xdotool nsis
                       googletest python3)  # the tests built for Windows, and the script that compares the tools
            want_sources=1 ;;
        *)
            echo "Ensemble de paquets inconnu : $set (run, test ou windows)" >&2
            exit 2 ;;
    esac
done

missing=()
for package in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed" || missing+=("$package")
done
# Source packages are known to apt only once a deb-src line is there and its lists are fetched.
need_sources=""
if [ -n "$want_sources" ] && ! apt-cache showsrc --only-source qt6-base 2>/dev/null | grep -q '^Package:'; then
    need_sources=1
fi
[ ${#missing[@]} -eq 0 ] && [ -z "$need_sources" ] && exit 0

if [ "$(id -u)" -eq 0 ]; then
    as_root=()
elif command -v sudo >/dev/null; then
    as_root=(sudo)
else
    echo "Il manque des paquets (${missing[*]:-sources Debian}) et ni root ni sudo ne sont disponibles." >&2
    exit 1
fi

if [ -n "$need_sources" ] && [ ! -e "$sources_file" ]; then
    # The same Debian archive as the system's own lists (the first Debian address found in them).
    mirror=$(grep -hsoE '^(URIs:[[:space:]]*|deb[[:space:]]+(\[[^]]*\][[:space:]]+)?)[a-z+]+://[^[:space:]]+' \
                 /etc/apt/sources.list /etc/apt/sources.list.d/*.sources /etc/apt/sources.list.d/*.list |
             grep -oE '[a-z+]+://[^[:space:]]+' | grep -v security |
             grep -m1 -E '/debian/?$' || true)
    mirror=${mirror:-http://deb.debian.org/debian}
    echo "Ajout des sources Debian pour apt-get source : $sources_file ($mirror)"
    "${as_root[@]}" tee "$sources_file" >/dev/null <<EOF
# Debian's source packages, for the Windows build (added by Quintolane's install-dependencies.sh).
Types: deb-src
URIs: ${mirror%/}
Suites: bookworm bookworm-updates
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg

Types: deb-src
URIs: http://deb.debian.org/debian-security
Suites: bookworm-security
Components: main
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
fi

[ ${#missing[@]} -gt 0 ] && echo "Installation des paquets manquants : ${missing[*]}"
"${as_root[@]}" apt-get update
[ ${#missing[@]} -gt 0 ] &&
    DEBIAN_FRONTEND=noninteractive "${as_root[@]}" apt-get install -y --no-install-recommends "${missing[@]}"
exit 0
