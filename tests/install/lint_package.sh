#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# lint_package.sh CPACK BUILD_DIR: packs the build into its Debian package in a folder of its
# own and checks the package with lintian, as Debian checks its packages. Any error or warning
# fails, apart from those that the package's lintian overrides justify.
set -eu
cpack=$1
build=$2
folder=$(mktemp -d)
trap 'rm -rf "$folder"' EXIT
if ! "$cpack" -G DEB --config "$build/CPackConfig.cmake" -B "$folder" > "$folder/cpack.log" 2>&1
then
    cat "$folder/cpack.log"
    exit 1
fi
set -- "$folder"/*.deb
echo "lintian $(basename "$1")"
lintian --fail-on error,warning --display-info --show-overrides "$1"
