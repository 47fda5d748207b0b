# SPDX-License-Identifier: GPL-2.0-or-later
# shellcheck shell=bash
# Sourced by the fetch scripts: a private apt configuration in a folder of its own, over the
# archive address and suite of the system's own Debian sources, so that a package or a source
# package can be fetched without touching the system's package sources.
#
#   private_apt STATE TYPE COMPONENT    TYPE is deb or deb-src; sets apt_options, archive, suite
#                                       and updates the private package lists

private_apt() {
    local state=$1 type=$2 component=$3 file uri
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

    mkdir -p "$state/lists/partial" "$state/cache/archives/partial" "$state/sources"
    cat > "$state/sources/private.sources" <<SOURCES
Types: $type
URIs: $archive
Suites: $suite
Components: $component
Signed-By: /usr/share/keyrings/debian-archive-keyring.gpg
SOURCES
    # The download runs as the caller: apt's own unprivileged user can't write into the folder.
    apt_options=(
        -o Dir::Etc::sourcelist=/dev/null
        -o Dir::Etc::sourceparts="$state/sources"
        -o Dir::State::Lists="$state/lists"
        -o Dir::Cache="$state/cache"
        -o APT::Sandbox::User="$(id -un)"
    )
    echo "Reading the package lists of $archive $suite $component ($type)"
    apt-get -q "${apt_options[@]}" update >/dev/null
}
