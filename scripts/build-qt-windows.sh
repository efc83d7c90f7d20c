#!/usr/bin/env bash
# Builds the part of Qt that the window needs on Windows from Debian's qt6-base source package,
# with the MinGW-w64 cross compiler (GCC, posix threads) and the host tools of Debian's own Qt.
#   build-qt-windows.sh    builds it once per machine, then prints the folder it is in
# Shared libraries: QtCore, QtGui, QtWidgets, QtNetwork, QtTest (and QtOpenGL, which the platform
# plugin needs), the platform plugin qwindows, the style plugin qwindowsvistastyle, the image and
# TLS plugins; in bin/ also the compiler's runtime DLLs, in translations/ Qt's French texts.
# The result is kept in a cache folder named after the Qt version and the toolchain, and its
# stamp file records what it was built from: a later run finds it and prints its path at once.
# The cache is built in a hidden folder beside it and renamed into place only when complete, so a
# run stopped halfway never leaves a folder that looks usable; the next run removes what is left.
# Environment: XDG_CACHE_HOME (the cache is under it, in quintolane/), QUINTOLANE_JOBS (default:
# every processor, at a lower priority). Messages go to standard error, the folder to output.
set -euo pipefail
cd "$(dirname "$0")/.."

target=x86_64-w64-mingw32
host_cmake_dir=/usr/lib/x86_64-linux-gnu/cmake
jobs=${QUINTOLANE_JOBS:-$(nproc)}

say() { echo "Qt pour Windows : $*" >&2; }
stage_started=$SECONDS
stage_done() { say "$1 en $((SECONDS - stage_started)) s"; stage_started=$SECONDS; }

bash scripts/install-dependencies.sh windows >&2

qt_source_version=$(dpkg-query -W -f='${source:Version}' qt6-base-dev)
qt_version=${qt_source_version%%+*}
qt_version=${qt_version%%-*}
gcc_version=$("$target-g++-posix" -dumpversion)
prefix_name=qt-$qt_version-$target-gcc${gcc_version%%.*}
cache_root=${XDG_CACHE_HOME:-$HOME/.cache}/quintolane
prefix=$cache_root/$prefix_name

# Only what the window and its tests use. OpenGL stays on (the platform plugin needs it), and so
# does Direct2D (QtGui builds its DirectWrite font database only with it, and the platform plugin
# links that); tablet events go (Debian's MinGW headers have no wintab.h). No pkg-config and no
# system libraries, which would be the host's: Qt's own zlib, PCRE2, HarfBuzz, FreeType, libpng and
# libjpeg are built in.
configure_options=(
    -DCMAKE_BUILD_TYPE=Release
    -DBUILD_SHARED_LIBS=ON
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DFEATURE_pkg_config=OFF
    -DFEATURE_concurrent=OFF
    -DFEATURE_dbus=OFF
    -DFEATURE_printsupport=OFF
    -DFEATURE_sql=OFF
    -DFEATURE_xml=OFF
    -DFEATURE_vulkan=OFF
    -DFEATURE_openssl=OFF
    -DFEATURE_zstd=OFF
    -DFEATURE_tabletevent=OFF
    -DFEATURE_system_doubleconversion=OFF
    -DFEATURE_system_freetype=OFF
    -DFEATURE_system_harfbuzz=OFF
    -DFEATURE_system_jpeg=OFF
    -DFEATURE_system_pcre2=OFF
    -DFEATURE_system_png=OFF
    -DFEATURE_system_zlib=OFF
)
runtime_dlls=(
    "/usr/lib/gcc/$target/$gcc_version/libstdc++-6.dll"
    "/usr/lib/gcc/$target/$gcc_version/libgcc_s_seh-1.dll"
    "/usr/$target/lib/libwinpthread-1.dll"
)
translations=(/usr/share/qt6/translations/qtbase_fr.qm)

# What the cache is made of: a cache whose stamp says anything else is built again.
recipe=$(
    echo "qt6-base $qt_source_version"
    dpkg-query -W -f='${Package} ${Version}\n' g++-mingw-w64-x86-64-posix mingw-w64-x86-64-dev \
        qt6-translations-l10n
    printf '%s\n' "${configure_options[@]}"
)
stamp_name=quintolane-build.stamp

if [ -f "$prefix/$stamp_name" ] && [ "$(cat "$prefix/$stamp_name")" = "$recipe" ]; then
    say "déjà construit dans $prefix"
    echo "$prefix"
    exit 0
fi

# One build at a time per cache; a second run waits, then finds the first one's result.
mkdir -p "$cache_root"
exec 9>"$cache_root/.$prefix_name.lock"
if ! flock -n 9; then
    say "un autre build est en cours, attente…"
    flock 9
    if [ -f "$prefix/$stamp_name" ] && [ "$(cat "$prefix/$stamp_name")" = "$recipe" ]; then
        say "construit entre-temps dans $prefix"
        echo "$prefix"
        exit 0
    fi
fi
rm -rf "$cache_root/.$prefix_name".work.*
work=$(mktemp -d "$cache_root/.$prefix_name.work.XXXXXX")
cleanup() {
    status=$?
    if [ $status -eq 0 ]; then
        rm -rf "$work"
    else
        say "échec ; journaux et build partiel dans $work (le prochain lancement les efface)"
    fi
}
trap cleanup EXIT
say "construction dans $prefix ($jobs tâches en parallèle)"

# Debian's source of exactly the Qt whose host tools are installed, patches applied.
mkdir "$work/source"
(cd "$work/source" && apt-get source --download-only -q "qt6-base=$qt_source_version") >"$work/source.log" 2>&1 ||
    { tail -n 20 "$work/source.log" >&2; exit 1; }
stage_done "téléchargement des sources"
dpkg-source -x "$work/source/qt6-base_${qt_source_version#*:}.dsc" "$work/qtbase" >>"$work/source.log" 2>&1 ||
    { tail -n 20 "$work/source.log" >&2; exit 1; }
rm -rf "$work/source"
stage_done "dépaquetage"

# The cross toolchain. It is kept inside the cache, since Qt's own toolchain file refers to it.
toolchain_name=$target-posix.toolchain.cmake
cat >"$work/$toolchain_name" <<EOF
set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $target-gcc-posix)
set(CMAKE_CXX_COMPILER $target-g++-posix)
set(CMAKE_RC_COMPILER $target-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$target)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
EOF

run_logged() {
    local log=$1
    shift
    if ! "$@" >"$log" 2>&1; then
        tail -n 40 "$log" >&2
        say "échec, voir $log"
        exit 1
    fi
}
run_logged "$work/configure.log" nice cmake -G Ninja -S "$work/qtbase" -B "$work/build" \
    -DCMAKE_TOOLCHAIN_FILE="$work/$toolchain_name" \
    -DCMAKE_INSTALL_PREFIX="$prefix" \
    -DQT_HOST_PATH=/usr -DQT_HOST_PATH_CMAKE_DIR="$host_cmake_dir" \
    "${configure_options[@]}"
stage_done "configuration"
run_logged "$work/build.log" nice cmake --build "$work/build" --parallel "$jobs"
stage_done "compilation"

stage=$work/stage
run_logged "$work/install.log" env DESTDIR="$stage" cmake --install "$work/build"
staged=$stage$prefix
cp "$work/$toolchain_name" "$staged/lib/cmake/Qt6/$toolchain_name"
sed -i "s|\"$work/$toolchain_name\"|\"\${CMAKE_CURRENT_LIST_DIR}/$toolchain_name\"|" \
    "$staged/lib/cmake/Qt6/qt.toolchain.cmake"
cp "${runtime_dlls[@]}" "$staged/bin/"
mkdir -p "$staged/translations"
cp "${translations[@]}" "$staged/translations/"
# CMake finds this Qt through its package files: none may lead into the build folder, removed below.
if leftovers=$(grep -rlF --include='*.cmake' "$work" "$staged"); then
    say "des fichiers de CMake installés nomment le dossier de build :" $leftovers
    exit 1
fi
echo "$recipe" >"$staged/$stamp_name"
if [ -e "$prefix" ]; then
    mv "$prefix" "$work/previous"
fi
mv "$staged" "$prefix"
stage_done "installation"
say "prêt dans $prefix ($(du -sh "$prefix" | cut -f1))"
echo "$prefix"
