#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fetches the source of PhysFS, the library that reads the game's archives, for the Windows
# build: Debian has no PhysFS for MinGW-w64, so the cross build compiles Debian's source package
# (libphysfs, in main) with the MinGW-w64 compiler. apt checks the downloaded files against the
# archive's signed index, and dpkg-source checks them against the .dsc and applies Debian's
# patches. The system's package sources stay as they are: a private apt configuration takes the
# archive address and suite from them.
#
#   scripts/fetch-physfs-source.sh DEST    leaves the unpacked source tree in DEST
#                                          (DEST/CMakeLists.txt, DEST/src/physfs.h)
set -euo pipefail

dest=${1:?usage: fetch-physfs-source.sh DEST}
[ -f "$dest/CMakeLists.txt" ] && [ -f "$dest/src/physfs.h" ] && exit 0

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
# shellcheck source=scripts/private-apt.sh
source "$(dirname "$0")/private-apt.sh"
private_apt "$state" deb-src main
echo "Fetching the libphysfs source package from $archive $suite main"
(cd "$state" && apt-get -q "${apt_options[@]}" source --download-only libphysfs >/dev/null)
echo "Unpacking $(basename "$state"/libphysfs_*.dsc) into $dest"
rm -rf "$dest"
mkdir -p "$(dirname "$dest")"
dpkg-source --no-copy -x "$state"/libphysfs_*.dsc "$dest" >/dev/null
[ -f "$dest/CMakeLists.txt" ] && [ -f "$dest/src/physfs.h" ]
