#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# wine-run.sh PREFIX PROGRAM [ARGUMENT...]: runs a Windows program under Wine (Debian wine64)
# in the Wine prefix PREFIX, made on first use as a copy of the booted prefix wine-template
# beside it (wine-prefix.sh), without a display and with Wine's own messages kept out of the
# program's output. The exit status is the program's. The program's standard error comes
# after it ends.
set -eu
prefix=$(realpath -m "$1")
shift

export WINEPREFIX="$prefix"
export WINEDEBUG=-all
# No prompts to install Mono or Gecko, which no program here needs.
export WINEDLLOVERRIDES="mscoree,mshtml="
# File names and arguments reach the program as the UTF-8 they are on the Linux side.
export LC_ALL=C.UTF-8
# Wine passes QT_* variables to a program only as WINEQT_*: the fonts of Qt's offscreen platform.
export WINEQT_QPA_FONTDIR=Z:/usr/share/fonts/truetype/dejavu
unset DISPLAY WAYLAND_DISPLAY

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)

# Parallel tests share the prefix: the first one makes it, the others wait for it. It is a copy
# of the booted prefix that the tests which need a new one copy too (wine-prefix.sh).
mkdir -p "$(dirname "$prefix")"
(
    flock 9
    if [ ! -f "$prefix/system.reg" ]; then
        sh "$(dirname "$0")/wine-prefix.sh" "$(dirname "$prefix")/wine-template" "$prefix"
    fi
) 9> "$prefix.lock"

# A Wine server that is shutting down as a program starts leaves the program without one
# ("wine client error: ... Connection reset by peer") before it runs: it is started once more.
errors=$(mktemp)
trap 'rm -f "$errors"' EXIT
for attempt in 1 2; do
    status=0
    "$wine" "$@" 2>"$errors" || status=$?
    if [ "$attempt" -eq 2 ] || ! grep -q "^wine client error" "$errors"; then
        break
    fi
done
cat "$errors" >&2
exit "$status"
