#!/bin/sh
# SPDX-License-Identifier: GPL-2.0-or-later
# debian_changelog.sh CHANGELOG PACKAGE VERSION DATE MAINTAINER
# Prints the release notes of CHANGELOG (CHANGELOG.md) as a Debian changelog. Each section
# "## VERSION (YYYY-MM-DD)" is an entry, its "- " items and their continuation lines (indented
# by two blanks) the entry's items; what stands before the first section is left out. The
# newest section must be VERSION of DATE, the release being built, so that no release goes out
# without its notes; no line may pass the 80 characters that Debian's tools take.
set -eu

awk -v package="$2" -v version="$3" -v date="$4" -v maintainer="$5" '
function fail(message) {
    printf "%s:%d: %s\n", FILENAME, FNR, message > "/dev/stderr"
    failed = 1
    exit 1
}
function emit(text) {
    if (length(text) > 80) {
        fail("the line is longer than the 80 characters of a Debian changelog")
    }
    print text
}
function end_entry(  command, stamp) {
    if (entries == 0) {
        return
    }
    if (items == 0) {
        fail("release " entry_version " lists no change")
    }
    command = "date -u -R -d " entry_date
    command | getline stamp
    close(command)
    print ""
    print " -- " maintainer "  " stamp
}
/^## / {
    end_entry()
    if ($0 !~ /^## [0-9][0-9.]* \([0-9][0-9][0-9][0-9]-[0-9][0-9]-[0-9][0-9]\)$/) {
        fail("a release starts with \"## VERSION (YYYY-MM-DD)\"")
    }
    entry_version = $2
    entry_date = substr($3, 2, 10)
    if (entries == 0 && (entry_version != version || entry_date != date)) {
        fail("the newest release must be " version " of " date)
    }
    if (entries > 0) {
        print ""
    }
    print package " (" entry_version ") unstable; urgency=medium"
    print ""
    entries++
    items = 0
    next
}
entries == 0 || /^$/ {
    next
}
/^- / {
    emit("  * " substr($0, 3))
    items++
    next
}
/^  [^ ]/ && items > 0 {
    emit("  " $0)
    next
}
{
    fail("a release lists its changes as \"- \" items")
}
END {
    if (failed) {
        exit 1
    }
    if (entries == 0) {
        fail("no release is listed")
    }
    end_entry()
}
' "$1"
