#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# startup_under_wine.sh [BUILD_DIR] [RUNS]: how long cfgwright.exe of the Windows build takes
# under Wine from its start to its main window on screen, and its resident memory then, against
# the minimal window of the same build (minimal_window.exe); the same for the copy that the
# build's setup program installs for the user. They run in one Wine prefix on one X server, in
# turn, after a first run of each that isn't counted; the medians are compared. Cfgwright
# starts with a profile in Wine's registry that opens a small config, so no dialog appears.
# Needs the build of make windows, Xvfb, xev and xwininfo (x11-utils).
set -eu
build=$(realpath "${1:-build-windows}")
runs=${2:-7}
for program in cfgwright minimal_window; do
    [ -f "$build/bin/$program.exe" ] || { echo "no $program.exe in $build/bin: run make windows"; exit 2; }
done
setup=$(ls "$build"/cfgwright-*-windows-*-setup.exe 2>/dev/null | head -1)
[ -n "$setup" ] || { echo "no setup program in $build: run make windows"; exit 2; }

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
# A copy of the build folder's booted prefix. Wine's own server stays up between runs, as it
# does on a desktop where programs come and go.
sh "$(dirname "$0")/../scripts/wine-prefix.sh" "$build/wine-template" "$WINEPREFIX"
"$wineserver" -p
key='HKCU\Software\Vandreth\Cfgwright\Settings'
"$wine" reg add "$key" /v Quake2Dir /d "$(windows_path "$work/quake2")" /f >/dev/null 2>&1
"$wine" reg add "$key" /v Autoload /t REG_DWORD /d 1 /f >/dev/null 2>&1
"$wine" reg add "$key" /v LastEdited /d "$(windows_path "$work/quake2/skarrow/server.cfg")" \
    /f >/dev/null 2>&1
"$wine" "$setup" /S
user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x Public | head -1)
installed="$WINEPREFIX/drive_c/users/$user/AppData/Local/Programs/Cfgwright/cfgwright.exe"
installed_windows="C:\\users\\$user\\AppData\\Local\\Programs\\Cfgwright\\cfgwright.exe"

# start EXE [NAME]: the milliseconds from the start of the program EXE, by its Windows NAME if
# given, until a top-level window of at least 400 x 300 is mapped, then its resident memory in
# KiB 300 ms later; the program is ended after that. It starts in its own folder, as its Start
# menu shortcut starts it.
start() {
    local exe=$1 name=${2:-$1} began line id size pid rss=-1 shown=
    coproc watch { exec stdbuf -oL xev -root -event substructure; }
    sleep 0.3
    began=$EPOCHREALTIME
    (cd "$(dirname "$exe")" && exec "$wine" "$name") >/dev/null 2>&1 &
    # Wine runs the program in the process it starts.
    pid=$!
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
    rss=$(awk '/^VmRSS:/ {print $2}' "/proc/$pid/status" 2>/dev/null || echo -1)
    kill "$pid" 2>/dev/null || true
    wait "$pid" 2>/dev/null || true
    [ -n "$shown" ] || { echo "$exe showed no window within 20 s" >&2; return 1; }
    echo "$shown $rss"
}

minimal="$work/program/minimal_window.exe"
built="$work/program/cfgwright.exe"
start "$minimal" >/dev/null
start "$built" >/dev/null
start "$installed" "$installed_windows" >/dev/null
a=() b=() c=() ra=() rb=() rc=()
for _ in $(seq "$runs"); do
    x=$(start "$minimal")
    y=$(start "$built")
    z=$(start "$installed" "$installed_windows")
    a+=("${x% *}") b+=("${y% *}") c+=("${z% *}") ra+=("${x#* }") rb+=("${y#* }") rc+=("${z#* }")
done
median() { printf '%s\n' "$@" | sort -n | sed -n "$(((runs + 1) / 2))p"; }
# report COPY TIME MEMORY: the two lines for one copy of Cfgwright, with its medians.
report() {
    awk -v name="$1" -v a="$(median "${a[@]}")" -v b="$2" -v ra="$(median "${ra[@]}")" -v rb="$3" \
        -v n="$runs" 'BEGIN {
        printf "window shown under Wine: Cfgwright (%s) %.1f ms, minimal Qt window %.1f ms: %.2fx\n",
            name, b, a, b / a
        printf "memory then:             Cfgwright (%s) %d KiB, minimal Qt window %d KiB: %.2fx", \
            name, rb, ra, rb / ra
        printf " (medians of %d)\n", n }'
}
report build "$(median "${b[@]}")" "$(median "${rb[@]}")"
report installed "$(median "${c[@]}")" "$(median "${rc[@]}")"
