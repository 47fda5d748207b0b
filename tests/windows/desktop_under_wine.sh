#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# desktop_under_wine.sh CFGWRIGHT.EXE SKARROW.INI SHOT.PNG TEMPLATE: runs cfgwright.exe under Wine
# with the windows platform plugin and its default font engine on an X server of its own, as a
# user does it with the keyboard (Wine offers no accessibility bus): the first start's Settings
# dialog, a config opened from a folder whose name the ANSI code page can't hold, a value typed
# into the General page and saved with Ctrl+S. It checks the saved file, the profile in Wine's
# registry and that the fields of the General page show their values, and leaves a screenshot
# in SHOT.PNG. The Wine prefix is a new one, a copy of the booted TEMPLATE (wine-prefix.sh), so
# that the first start is a first start.
set -u
exe=$1
defaults=$2
shot=$3
template=$4
here=$(dirname "$0")

work=$(mktemp -d "${TMPDIR:-/tmp}/cfgwright-wine-desktop.XXXXXX")
xvfb=
cleanup() {
    WINEPREFIX="$work/prefix" "$wineserver" -k 2>/dev/null
    [ -n "$xvfb" ] && kill "$xvfb" 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $*"
    failures=$((failures + 1))
}

export WINEPREFIX="$work/prefix"
export WINEDEBUG=-all
export WINEDLLOVERRIDES="mscoree,mshtml="
export LC_ALL=C.UTF-8
wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")

# The X server picks a free display and writes its number once it takes connections.
Xvfb -displayfd 3 -nolisten tcp -screen 0 1024x768x24 3>"$work/display" 2>"$work/xvfb.log" &
xvfb=$!
for _ in $(seq 300); do
    grep -q '^[0-9][0-9]*$' "$work/display" 2>/dev/null && break
    sleep 0.1
done
grep -q '^[0-9][0-9]*$' "$work/display" || { echo "FAIL: no X server"; exit 1; }
export DISPLAY=":$(cat "$work/display")"

# The program and its defaults, a game folder, and a config in a folder named in Greek.
program="$work/Cfgwright"
configs="$work/Σέρβερ"
mkdir -p "$program" "$work/quake2/skarrow" "$configs"
cp "$exe" "$program/cfgwright.exe"
cp "$defaults" "$program/skarrow.ini"
printf 'set timelimit 30\r\nset hostname "Old Name"\r\n' > "$configs/κάρτα.cfg"
windows_path() {
    printf 'Z:%s' "$1" | tr / '\\'
}

if ! sh "$here/../../scripts/wine-prefix.sh" "$template" "$WINEPREFIX"; then
    echo "FAIL: no Wine prefix"
    exit 1
fi

# key KEY...: presses keys in the window that has the focus.
key() {
    xdotool key --delay 80 "$@"
    sleep 0.5
}
# wait_window NAME: the id of the first visible window whose title holds NAME, within 60 s.
wait_window() {
    for _ in $(seq 120); do
        id=$(xdotool search --onlyvisible --name "$1" 2>/dev/null | head -1)
        if [ -n "$id" ]; then
            echo "$id"
            return 0
        fi
        sleep 0.5
    done
    return 1
}
# focus ID: clicks into the window's title-free top left, where no control is, to give it the
# keyboard (there is no window manager).
focus() {
    xdotool windowactivate --sync "$1" 2>/dev/null || xdotool windowfocus --sync "$1"
    sleep 0.3
}

(cd "$program" && "$wine" "$program/cfgwright.exe" "$(windows_path "$configs/κάρτα.cfg")") \
    > "$work/out" 2>&1 &
app=$!

# First start: "Program settings not set!", then the Settings dialog for the Quake2 Directory.
if message=$(wait_window "Cfgwright"); then
    focus "$message"
    key Return
else
    fail "no message about the program settings on the first start"
fi
if settings=$(wait_window "Settings"); then
    focus "$settings"
    xdotool type --delay 20 "$(windows_path "$work/quake2")"
    key Return
else
    fail "no Settings dialog on the first start"
fi

# The main window with the config: the General page's first field is the host name.
if main=$(wait_window "κάρτα.cfg"); then
    focus "$main"
    sleep 1
    import -window root "$shot.before.png" 2>/dev/null
    key Tab
    key ctrl+a
    xdotool type --delay 20 "Wine Test Server"
    key Tab
    key ctrl+s
    sleep 2
    import -window root "$shot" 2>/dev/null
    key alt+F4
else
    fail "the main window did not open the config from the Greek folder"
fi
for _ in $(seq 40); do
    kill -0 "$app" 2>/dev/null || break
    sleep 0.5
done

saved="$configs/κάρτα.cfg"
grep -q $'^set hostname "Wine Test Server"\r$' "$saved" || fail "the typed host name was not saved"
grep -q $'^set timelimit 30\r$' "$saved" || fail "the saved file lost its time limit"
grep -q $'[^\r]$' "$saved" && fail "a line of the saved file does not end with CR LF"

registry=
for _ in $(seq 10); do
    registry=$("$wine" reg query 'HKCU\Software\Vandreth\Cfgwright\Settings' 2>/dev/null |
        tr -d '\r')
    [ -n "$registry" ] && break
    sleep 1
done
echo "$registry" | grep -aq "Quake2Dir.*REG_SZ.*quake2" ||
    fail "no Quake2Dir in the registry: $registry"
# reg prints in the console's code page, which can't show the Greek name: its end is enough.
echo "$registry" | LC_ALL=C grep -aq "LastEdited.*REG_SZ.*\.cfg$" ||
    fail "no LastEdited in the registry: $registry"

# The General page's fields, top to bottom: Hostname, Remote Console Password, Timelimit,
# Fraglimit, Max Clients, Master Server. The typed host name and the time limit of the config
# leave strokes in their fields that the empty password field has not.
if convert "$shot" "$work/shot.ppm" &&
    fields=$(python3 "$here/text_fields.py" "$work/shot.ppm"); then
    # The number of dark pixels in each field.
    set -- $(awk '{print $5}' <<<"$fields")
    if [ "$#" -ne 6 ]; then
        fail "the General page shows $# text fields, not 6: $fields"
    elif [ "$1" -lt $(($2 + 50)) ] || [ "$3" -lt $(($2 + 10)) ]; then
        fail "the fields show no text: dark pixels $1 in the host name, $3 in the time limit," \
            "$2 in the empty password"
    fi
else
    fail "no text fields found in the screenshot"
fi

if [ "$failures" -ne 0 ]; then
    echo "The program said:"
    sed 's/^/  /' "$work/out"
    exit 1
fi
echo "cfgwright.exe under Wine: all checks passed; screenshot in $shot"
