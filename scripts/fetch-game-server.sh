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

# The archive and suite of the system's own Debian sources, in either format.
archive=""
suite=""
for file in /etc/apt/sources.list.d/*.sources; do
    [ -f "$file" ] || continue
    uri=$(awk '/^URIs:/ && /debian\/?$/ && !/security/ {print $2; exit}' "$file")
    if [ -n "$uri" ]; then
        archive=$uri
        suite=$(awk '/^Suites:/ {print $2; exit}' "$file")
        break
    fi
done
if [ -z "$archive" ] && [ -f /etc/apt/sources.list ]; then
    read -r archive suite < <(awk '$1 == "deb" && $0 !~ /security/ {
        for (i = 2; i <= NF; i++) if ($i !~ /^\[/) { print $i, $(i + 1); exit } }' \
        /etc/apt/sources.list)
fi
archive=${archive:-http://deb.debian.org/debian}
suite=${suite:-$(. /etc/os-release && echo "$VERSION_CODENAME")}

state=$(mktemp -d)
trap 'rm -rf "$state"' EXIT
mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources" "$dest"
cat > "$state/sources/contrib.sources" <<EOF
Types: deb
URIs: $archive
Suites: $suite
Components: contrib
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
EOF
# The download runs as the caller: apt's own unprivileged user can't write into the folder.
apt_options=(
    -o Dir::Etc::sourcelist=/dev/null
    -o Dir::Etc::sourceparts="$state/sources"
    -o Dir::State::Lists="$state/lists"
    -o Dir::Cache="$state/cache"
    -o APT::Sandbox::User="$(id -un)"
)
echo "Fetching yamagi-quake2-core from $archive $suite contrib"
apt-get -q "${apt_options[@]}" update >/dev/null
(cd "$state" && apt-get -q "${apt_options[@]}" download yamagi-quake2-core >/dev/null)
dpkg-deb -x "$state"/yamagi-quake2-core_*.deb "$dest"
[ -x "$server" ]
