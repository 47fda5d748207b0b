#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Builds a static Qt 6 for 64-bit Windows with Debian's MinGW-w64 compiler, once per machine:
# Debian has no Qt for MinGW, but it has the source of qt6-base and, installed, the host's Qt
# tools (moc, rcc, uic) of the same version, which the cross build uses instead of its own.
# The source is fetched as the system's own Debian archive signs it, through a private apt
# configuration; the system's package sources stay as they are.
#
#   QT=$(scripts/build-windows-qt.sh)
#
# Progress goes to standard error; the last line of standard output is the install prefix,
#   ${XDG_CACHE_HOME:-~/.cache}/cfgwright/qt-VERSION-mingw-w64-HASH
# where HASH covers the Debian version, the toolchain and the configure options. A finished
# install carries a stamp file and is reused at once; without the stamp, the build folder beside
# it (build-qt-...) is resumed. The compile runs as `nice -n 10 ninja -j2`, or -jQT_BUILD_JOBS.
#
# A project builds against it through Qt's toolchain file, which puts the prefix among the
# cross-compiler's search roots and loads the MinGW-w64 toolchain:
#   cmake -DCMAKE_TOOLCHAIN_FILE="$QT/lib/cmake/Qt6/qt.toolchain.cmake" \
#         -DQT_CHAINLOAD_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake ...
# The windows platform plugin, the windowsvista style and the Schannel TLS backend are linked in
# by default; the offscreen platform plugin takes qt_import_plugins(... INCLUDE
# Qt6::QOffscreenIntegrationPlugin). Wine passes no QT_* variables to programs, but does pass
# WINEQT_* ones under the QT_* name (WINEQT_QPA_PLATFORM=offscreen); offscreen draws text with
# the fonts in QT_QPA_FONTDIR.
set -euo pipefail

log() { echo "build-windows-qt: $*" >&2; }

version=$(dpkg-query -W -f='${Version}' qt6-base-dev 2>/dev/null) || {
    log "qt6-base-dev isn't installed: the build takes its tools (scripts/install-deps.sh)"
    exit 1
}
upstream=${version#*:}
upstream=${upstream%%[+~-]*}

triplet=x86_64-w64-mingw32
toolchain_text="set(CMAKE_SYSTEM_NAME Windows)
set(CMAKE_SYSTEM_PROCESSOR x86_64)
set(CMAKE_C_COMPILER $triplet-gcc-posix)
set(CMAKE_CXX_COMPILER $triplet-g++-posix)
set(CMAKE_RC_COMPILER $triplet-windres)
set(CMAKE_FIND_ROOT_PATH /usr/$triplet)
set(CMAKE_FIND_ROOT_PATH_MODE_PROGRAM NEVER)
set(CMAKE_FIND_ROOT_PATH_MODE_LIBRARY ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_INCLUDE ONLY)
set(CMAKE_FIND_ROOT_PATH_MODE_PACKAGE ONLY)
"

# Qt parts that a configuration editor has no use for are left out, which also shortens the
# build. OpenGL goes through INPUT_opengl, as configure's -no-opengl does: switching the feature
# off alone leaves dynamic OpenGL on, which the windows platform plugin then fails to compile.
# FreeType (bundled) stays: the offscreen platform plugin draws text with it on Windows.
# Direct 2D stays as well, for Gui's DirectWrite font engine and font database, which the
# windows platform plugin links; only its 1.1 part goes, and with it the direct2d plugin.
features_off=(
    sql xml concurrent dbus opengl vulkan icu openssl dtls ocsp sctp libproxy gssapi brotli
    localserver dnslookup networklistmanager zstd glib fontconfig direct2d1_1 jpeg gif tabletevent
    tuiotouch textmarkdownreader textmarkdownwriter textodfwriter androiddeployqt
    system_zlib system_pcre2 system_harfbuzz system_png system_freetype system_doubleconversion
    system_libb2
)
features_on=(freetype schannel static_runtime)
options=(
    -DQT_HOST_PATH=/usr
    -DQT_HOST_PATH_CMAKE_DIR=/usr/lib/x86_64-linux-gnu/cmake
    -DBUILD_SHARED_LIBS=OFF
    -DCMAKE_BUILD_TYPE=Release
    -DQT_BUILD_EXAMPLES=OFF
    -DQT_BUILD_TESTS=OFF
    -DQT_QPA_DEFAULT_PLATFORM=windows
    -DINPUT_opengl=no
)
for feature in "${features_off[@]}"; do options+=("-DFEATURE_$feature=OFF"); done
for feature in "${features_on[@]}"; do options+=("-DFEATURE_$feature=ON"); done

hash=$(printf '%s\n' "$version" "$toolchain_text" "${options[@]}" | sha256sum | cut -c1-10)
name="qt-$upstream-mingw-w64-$hash"
cache="${XDG_CACHE_HOME:-$HOME/.cache}/cfgwright"
prefix="$cache/$name"
build="$cache/build-$name"
stamp="$prefix/.cfgwright-complete"

if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

# One build at a time per install; a second caller waits and then finds the stamp.
mkdir -p "$cache" "$build"
exec 9> "$build.lock"
if ! flock -n 9; then
    log "another build of $name is running; waiting for it"
    flock 9
fi
if [ -f "$stamp" ]; then
    echo "$prefix"
    exit 0
fi

source="$build/source"
if [ ! -f "$source/CMakeLists.txt" ]; then
    state=$(mktemp -d)
    trap 'rm -rf "$state"' EXIT
    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources" \
        "$state/download"
    # deb-src twins of the system's Debian entries, in either format, with their suites,
    # components and keys.
    for file in /etc/apt/sources.list.d/*.sources; do
        [ -f "$file" ] || continue
        awk 'BEGIN { RS = ""; ORS = "\n\n" }
             /(^|\n)Types:[^\n]*(^|[ \t])deb([ \t\n]|$)/ && /(^|\n)URIs:[^\n]*debian/ {
                 sub(/(^|\n)Types:[^\n]*/, "\nTypes: deb-src"); sub(/^\n/, ""); print }' \
            "$file" > "$state/sources/$(basename "$file")"
    done
    for file in /etc/apt/sources.list /etc/apt/sources.list.d/*.list; do
        [ -f "$file" ] || continue
        awk '$1 == "deb" && /debian/ { $1 = "deb-src"; print }' "$file"
    done > "$state/sources/system.list"
    if ! grep -qs . "$state"/sources/*; then
        archive=http://deb.debian.org/debian
        suite=$(. /etc/os-release && echo "$VERSION_CODENAME")
        log "no Debian archive among the system's sources; using $archive $suite"
        echo "deb-src [signed-by=/usr/share/keyrings/debian-archive-keyring.gpg]" \
            "$archive $suite main" > "$state/sources/system.list"
    fi
    # The download runs as the caller: apt's own unprivileged user can't write into the folder.
    apt_options=(
        -o Dir::Etc::sourcelist=/dev/null
        -o Dir::Etc::sourceparts="$state/sources"
        -o Dir::State::Lists="$state/lists"
        -o Dir::Cache="$state/cache"
        -o APT::Sandbox::User="$(id -un)"
    )
    log "fetching the source of qt6-base $version"
    apt-get -q "${apt_options[@]}" update >&2
    # apt checks the files against the signed archive index; dpkg-source checks the tarballs
    # against the .dsc and applies Debian's patches.
    if ! (cd "$state/download" &&
        apt-get -q "${apt_options[@]}" source --download-only "qt6-base=$version" >&2); then
        log "the archive has no qt6-base $version: bring qt6-base-dev up to date and run again"
        exit 1
    fi
    rm -rf "$source.partial"
    dpkg-source --require-strong-checksums --no-copy -x \
        "$state/download/qt6-base_${version#*:}.dsc" "$source.partial" >&2
    mv "$source.partial" "$source"
    rm -rf "$state"
    trap - EXIT
fi

objects="$build/objects"
toolchain="$build/mingw-w64-x86_64.cmake"
# Written once: a newer file would make ninja configure again.
[ -f "$toolchain" ] || printf '%s' "$toolchain_text" > "$toolchain"
if [ ! -f "$objects/build.ninja" ]; then
    log "configuring Qt $upstream for Windows in $objects"
    cmake -S "$source" -B "$objects" -G Ninja \
        -DCMAKE_TOOLCHAIN_FILE="$toolchain" \
        -DCMAKE_INSTALL_PREFIX="$prefix" \
        "${options[@]}" >&2
fi

start=$SECONDS
log "building (nice -n 10 ninja -j${QT_BUILD_JOBS:-2})"
nice -n 10 ninja -C "$objects" -j"${QT_BUILD_JOBS:-2}" >&2
log "built in $(((SECONDS - start) / 60)) min $(((SECONDS - start) % 60)) s"

log "installing into $prefix"
rm -rf "$prefix"
cmake --install "$objects" >&2
printf '%s\n' "qt6-base $version" "${options[@]}" > "$stamp"
log "installed: $(du -sh "$prefix" | cut -f1)"
# The objects and the source only served the build; the toolchain file stays, as the installed
# qt.toolchain.cmake refers to it.
rm -rf "$objects" "$source"
echo "$prefix"
