#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# Usage: run_desktop_test.sh SCRIPT PROGRAM DEFAULTS
#
# Runs the Python SCRIPT with PROGRAM DEFAULTS WORK as its arguments on a desktop of its own: an
# X server on a free display, a D-Bus session with the accessibility bus, and a home and profile
# in the temporary folder WORK whose Quake II directory is set, so that the program starts
# without asking for it. Everything started here ends with the script, however it ends.
set -eu

if [ $# -ne 3 ]; then
    echo "usage: $0 SCRIPT PROGRAM DEFAULTS" >&2
    exit 2
fi
script=$1
program=$2
defaults=$3

work=$(mktemp -d "${TMPDIR:-/tmp}/cfgwright-e2e.XXXXXX")
xvfb=
cleanup() {
    if [ -n "$xvfb" ]; then
        kill "$xvfb" 2>/dev/null || true
        wait "$xvfb" 2>/dev/null || true
    fi
    rm -rf "$work"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

mkdir -p "$work/home" "$work/config/Vandreth" "$work/runtime" "$work/quake2/skarrow"
chmod 700 "$work/runtime"
printf '[Settings]\nQuake2Dir=%s\nAutoload=0\n' "$work/quake2" \
    >"$work/config/Vandreth/Cfgwright.conf"

# The X server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
deadline=$(($(date +%s) + 30))
until grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null; do
    if ! kill -0 "$xvfb" 2>/dev/null || [ "$(date +%s)" -ge "$deadline" ]; then
        echo "The X server did not start:" >&2
        cat "$work/xvfb.log" >&2
        exit 1
    fi
    sleep 0.1
done

status=0
env -u DBUS_SESSION_BUS_ADDRESS -u AT_SPI_BUS_ADDRESS -u WAYLAND_DISPLAY \
    DISPLAY=":$(cat "$work/display")" HOME="$work/home" XDG_CONFIG_HOME="$work/config" \
    XDG_RUNTIME_DIR="$work/runtime" QT_QPA_PLATFORM=xcb QT_LINUX_ACCESSIBILITY_ALWAYS_ON=1 \
    dbus-run-session -- sh -c '
        /usr/libexec/at-spi-bus-launcher --launch-immediately &
        launcher=$!
        status=0
        /usr/bin/python3 "$@" || status=$?
        kill "$launcher" 2>/dev/null
        wait "$launcher" 2>/dev/null
        exit "$status"' sh "$script" "$program" "$defaults" "$work" || status=$?
exit "$status"
