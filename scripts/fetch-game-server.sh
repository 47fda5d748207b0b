#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Fetches the dedicated Quake II server that the tests run configs on: q2ded from Debian's
# yamagi-quake2-core, in the contrib component. The package is unpacked into DEST, never
# installed, and the system's package sources stay as they are: a private apt configuration
# takes the archive address and suite from them and adds contrib.
#
#   scripts/fetch-game-server.sh DEST      leaves DEST/usr/lib/yamagi-quake2/q2ded
set -euo pipefail

dest=${1:?usage: fetch-game-server.sh DEST}
server="$dest/usr/lib/yamagi-quake2/q2ded"
[ -x "$server" ] && exit 0

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -p "$dest"
# shellcheck source=scripts/private-apt.sh
source "$(dirname "$0")/private-apt.sh"
private_apt "$state" deb contrib
echo "Fetching yamagi-quake2-core from $archive $suite contrib"
(cd "$state" && apt-get -q "${apt_options[@]}" download yamagi-quake2-core >/dev/null)
dpkg-deb -x "$state"/yamagi-quake2-core_*.deb "$dest"
[ -x "$server" ]
