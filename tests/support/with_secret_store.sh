#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Runs a command on a D-Bus session bus of its own, in a temporary home:
#   with_secret_store.sh keyring COMMAND...  a Secret Service (gnome-keyring-daemon, whose new
#                                           login keyring is unlocked with a password fed on
#                                           its standard input)
#   with_secret_store.sh none COMMAND...     a bus on which nothing offers or starts one
# The user's own keyring and session bus are never touched.
set -eu
kind=$1
shift
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
export HOME="$home" XDG_DATA_HOME="$home/data" XDG_CONFIG_HOME="$home/config"
export XDG_RUNTIME_DIR="$home/run" XDG_CACHE_HOME="$home/cache"
mkdir -p "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$XDG_RUNTIME_DIR"
chmod 700 "$XDG_RUNTIME_DIR"
# A bus on a socket in the home folder, whose path reaches it from a test that enters a network
# namespace of its own (an abstract socket would not), and that activates no service: the
# system's session configuration would start a keyring on the first question.
cat >"$home/bus.conf" <<CONF
<!DOCTYPE busconfig PUBLIC "-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN"
 "http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd">
<busconfig>
  <type>session</type>
  <listen>unix:dir=$home/run</listen>
  <auth>EXTERNAL</auth>
  <policy context="default">
    <allow send_destination="*" eavesdrop="true"/>
    <allow eavesdrop="true"/>
    <allow own="*"/>
  </policy>
</busconfig>
CONF
status=0
case $kind in
keyring)
    dbus-run-session --config-file="$home/bus.conf" -- sh -c '
        printf "cfgwright-test-keyring" |
            gnome-keyring-daemon --unlock --components=secrets >/dev/null
        # The daemon goes on starting after its first process has ended: wait until it owns
        # its name on the bus (at most 20 s), or a busy machine finds no store.
        tries=0
        until dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \
                org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |
                grep -q "boolean true"; do
            tries=$((tries + 1))
            if [ "$tries" -gt 200 ]; then
                echo "with_secret_store.sh: the keyring daemon did not start" >&2
                exit 1
            fi
            sleep 0.1
        done
        exec "$@"' sh "$@" || status=$?
    ;;
none)
    dbus-run-session --config-file="$home/bus.conf" -- "$@" || status=$?
    ;;
*)
    echo "with_secret_store.sh: keyring or none, not $kind" >&2
    exit 2
    ;;
esac
exit $status
