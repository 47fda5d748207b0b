#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# wine-prefix.sh TEMPLATE PREFIX: makes the new Wine prefix PREFIX (Debian wine64) as a copy of
# TEMPLATE, a prefix that wineboot made and that nothing has run in since; TEMPLATE is booted
# on first use. Booting takes up to two minutes on two cores, a copy a second or two: the tests
# boot one prefix for the whole build folder and copy it for each case that needs a clean one.
# A prefix holds no path of its own, so its copy works wherever it lies.
set -eu
template=$(realpath -m "$1")
prefix=$(realpath -m "$2")

wine=$(command -v wine64 || command -v wine || echo /usr/lib/wine/wine64)
wineserver=$(command -v wineserver || echo "$(dirname "$wine")/wineserver")

# Parallel tests share the template: the first one boots it, the others wait for it. A boot
# that was cut short leaves only the partial folder, never a template.
mkdir -p "$(dirname "$template")"
(
    flock 9
    if [ ! -f "$template/system.reg" ]; then
        rm -rf "$template.partial"
        (
            export WINEPREFIX="$template.partial" WINEDEBUG=-all
            # No prompts to install Mono or Gecko, which no program here needs.
            export WINEDLLOVERRIDES="mscoree,mshtml="
            unset DISPLAY WAYLAND_DISPLAY
            "$wine" wineboot --init
            # wineboot returns before the registry is on disk; the server writes it as it ends.
            "$wineserver" -w
        ) > "$template.log" 2>&1
        mv "$template.partial" "$template"
    fi
) 9> "$template.lock"

if [ -e "$prefix" ]; then
    echo "wine-prefix.sh: $prefix exists already" >&2
    exit 1
fi
mkdir -p "$(dirname "$prefix")"
rm -rf "$prefix.partial"
cp -a "$template" "$prefix.partial"
mv "$prefix.partial" "$prefix"
