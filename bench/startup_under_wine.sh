#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# startup_under_wine.sh [BUILD_DIR] [RUNS]: how long cfgwright.exe of the Windows build takes
# under Wine from its start to its main window on screen, and its resident memory then, against
# the minimal window of the same build (minimal_window.exe). Both run in one Wine prefix on one
# X server, in turn, after a first run of each that isn't counted; the medians are compared.
# Cfgwright starts with a profile in Wine's registry that opens a small config, so no dialog
# appears. Needs the build of make windows, Xvfb, xev and xwininfo (x11-utils).
set -eu
build=$(realpath "${1:-build-windows}")
runs=${2:-7}
for program in cfgwright minimal_window; do
    [ -f "$build/bin/$program.exe" ] || { echo "no $program.exe in $build/bin: run make windows"; exit 2; }
done

work=$(mktemp -d "${TMPDIR:-/tmp}/cfgwright-wine-startup.XXXXXX")
export WINEPREFIX="$work/prefix" WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml=" LC_ALL=C.UTF-8
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")
xvfb=
cleanup() {
    "$wineserver" -k 2>/dev/null || true
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

Xvfb -displayfd 3 -nolisten tcp -screen 0 1280x1024x24 3>"$work/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 300); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
    sleep 0.1
done
export DISPLAY=":$(cat "$work/display")"

mkdir -p "$work/program" "$work/quake2/skarrow"
cp "$build/bin/cfgwright.exe" "$build/bin/minimal_window.exe" "$build/bin/skarrow.ini" "$work/program/"
printf 'set timelimit 30\r\nset hostname "Bench"\r\n' > "$work/quake2/skarrow/server.cfg"
windows_path() { printf 'Z:%s' "$1" | tr / '\\'; }
# Wine's own server stays up between runs, as it does on a desktop where programs come and go.
mkdir -p "$WINEPREFIX"
"$wineserver" -p
"$wine" wineboot --init >/dev/null 2>&1
key='HKCU\Software\Vandreth\Cfgwright\Settings'
"$wine" reg add "$key" /v Quake2Dir /d "$(windows_path "$work/quake2")" /f >/dev/null 2>&1
"$wine" reg add "$key" /v Autoload /t REG_DWORD /d 1 /f >/dev/null 2>&1
"$wine" reg add "$key" /v LastEdited /d "$(windows_path "$work/quake2/skarrow/server.cfg")" \
    /f >/dev/null 2>&1

# start PROGRAM: the milliseconds from its start until a top-level window of at least 400 x 300
# is mapped, then its resident memory in KiB 300 ms later; the program is ended after that.
start() {
    local exe="$work/program/$1.exe" began line id size pid rss=-1 shown=
    coproc watch { exec stdbuf -oL xev -root -event substructure; }
    sleep 0.3
    began=$EPOCHREALTIME
    (cd "$work/program" && exec "$wine" "$exe") >/dev/null 2>&1 &
    while IFS= read -r -t 20 line <&"${watch[0]}"; do
        [[ $line == MapNotify* ]] || continue
        IFS= read -r -t 5 line <&"${watch[0]}" || break
        id=$(sed -n 's/.*window \(0x[0-9a-f]*\),.*/\1/p' <<<"$line")
        [ -n "$id" ] || continue
        # A window that is gone again by now has no size.
        size=$(xwininfo -id "$id" 2>/dev/null |
            awk '/Width:/ {w=$2} /Height:/ {h=$2} END {print w + 0, h + 0}')
        if [ "${size% *}" -ge 400 ] && [ "${size#* }" -ge 300 ]; then
            shown=$(awk -v a="$began" -v b="$EPOCHREALTIME" 'BEGIN {printf "%.1f", (b - a) * 1000}')
            break
        fi
    done
    kill "$watch_PID" 2>/dev/null || true
    wait "$watch_PID" 2>/dev/null || true
    sleep 0.3
    pid=$(pgrep -f "$1.exe" | head -1 || true)
    [ -n "$pid" ] && rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo -1)
    pkill -f "$1.exe" 2>/dev/null || true
    for _ in $(seq 50); do
        pgrep -f "$1.exe" >/dev/null || break
        sleep 0.1
    done
    [ -n "$shown" ] || { echo "$1.exe showed no window within 20 s" >&2; return 1; }
    echo "$shown $rss"
}

start minimal_window >/dev/null
start cfgwright >/dev/null
a=() b=() ra=() rb=()
for _ in $(seq "$runs"); do
    x=$(start minimal_window)
    y=$(start cfgwright)
    a+=("${x% *}") b+=("${y% *}") ra+=("${x#* }") rb+=("${y#* }")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(((runs + 1) / 2))p"; }
awk -v a="$(median "${a[@]}")" -v b="$(median "${b[@]}")" -v ra="$(median "${ra[@]}")" \
    -v rb="$(median "${rb[@]}")" -v n="$runs" 'BEGIN {
    printf "window shown under Wine: Cfgwright %.1f ms, minimal Qt window %.1f ms: %.2fx\n", b, a, b / a
    printf "memory then:             Cfgwright %d KiB, minimal Qt window %d KiB: %.2fx (medians of %d)\n", rb, ra, rb / ra, n }'
