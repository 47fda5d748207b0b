#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# cli_under_wine.sh CLI.EXE SKARROW.INI RUNNER...: runs cfgwright-cli.exe through RUNNER (Wine)
# on what Windows does otherwise than Linux: CR LF line ends, drive letters and backslashes,
# file names outside the ANSI code page, a save over an existing file, a read-only target, and
# the defaults file found beside the .exe.
set -u
exe=$1
defaults=$2
shift 2
runner=("$@")

work=$(mktemp -d "${TMPDIR:-/tmp}/cfgwright-wine.XXXXXX")
trap 'chmod -R u+w "$work"; rm -rf "$work"' EXIT
failures=0
fail() {
    echo "FAIL: $*"
    [ -s "$work/err" ] && sed 's/^/  stderr: /' "$work/err"
    failures=$((failures + 1))
}

# The program and its defaults in a folder of their own, whose name the ANSI code page can't
# hold, run from another one.
program="$work/Program Files Σ"
here="$work/here"
mkdir -p "$program" "$here"
cp "$exe" "$program/cfgwright-cli.exe"
cp "$defaults" "$program/skarrow.ini"

# cli ARGUMENT...: runs the tool in $here; sets $status, and its output in $work/out and err.
cli() {
    (cd "$here" && "${runner[@]}" "$program/cfgwright-cli.exe" "$@") \
        < /dev/null > "$work/out" 2> "$work/err"
    status=$?
}
# The Windows name of a Linux path, through Wine's drive Z: (the root folder).
windows_path() {
    printf 'Z:%s' "$1" | tr / '\\'
}
# Whether every line of FILE ends with CR LF.
all_crlf() {
    [ -s "$1" ] && ! grep -q -v $'\r$' "$1"
}

cli --version
[ "$status" -eq 0 ] && grep -q "cfgwright-cli" "$work/out" || fail "--version: status $status"

# The defaults beside the .exe, with no skarrow.ini in the current folder.
cli write plain.cfg
[ "$status" -eq 0 ] && grep -q "^set hostname" "$here/plain.cfg" ||
    fail "write with the defaults beside the program: status $status"

# CR LF on disk, last line without a line end; no CR reaches a value or a kept line.
printf 'set timelimit 35\r\nset allow_download 1\r\nset hostname "CR LF"' > "$here/crlf.cfg"
cli write out.cfg --from crlf.cfg
[ "$status" -eq 0 ] || fail "write --from a CR LF config: status $status"
all_crlf "$here/out.cfg" || fail "the written config has a line that does not end in CR LF"
grep -q -x $'set timelimit 35\r' "$here/out.cfg" || fail "timelimit not written as 35"
grep -q -x $'set allow_download 1\r' "$here/out.cfg" || fail "the kept line is not written whole"
cli show out.cfg
grep -q -x $'timelimit\t35\r' "$work/out" && grep -q -x $'hostname\t"CR LF"\r' "$work/out" ||
    fail "show of the written config: values hold a CR or are missing"

# A drive letter and backslashes, and a relative path with a backslash.
mkdir -p "$here/sub"
cli write "$(windows_path "$here/sub/drive.cfg")" --from "$(windows_path "$here/crlf.cfg")"
[ "$status" -eq 0 ] && grep -q -x $'set timelimit 35\r' "$here/sub/drive.cfg" ||
    fail "write to and from a path with a drive letter: status $status"
cli check 'sub\drive.cfg'
[ "$status" -eq 0 ] || fail "check of a relative path with a backslash: status $status"

# A folder and a file whose names the ANSI code page can't hold.
folder="$here/Σέρβερ ü"
mkdir -p "$folder"
printf 'set timelimit 40\r\n' > "$folder/κάρτα é.cfg"
cli write "Σέρβερ ü/サーバー.cfg" --from "Σέρβερ ü/κάρτα é.cfg"
[ "$status" -eq 0 ] && grep -q -x $'set timelimit 40\r' "$folder/サーバー.cfg" ||
    fail "write between non-ASCII names: status $status"
cli check "Σέρβερ ü/χαμένο.cfg"
[ "$status" -eq 2 ] && grep -q "Σέρβερ ü.χαμένο.cfg" "$work/err" ||
    fail "check of a missing non-ASCII file: status $status, its name not in the message"

# A save replaces an existing file whole and leaves no temporary file.
mkdir -p "$here/replace"
printf 'old content that is longer than nothing\r\n' > "$here/replace/server.cfg"
cli write 'replace\server.cfg' --from crlf.cfg
[ "$status" -eq 0 ] && ! grep -q "old content" "$here/replace/server.cfg" &&
    grep -q -x $'set timelimit 35\r' "$here/replace/server.cfg" ||
    fail "a save over an existing file: status $status"
[ "$(ls -A "$here/replace")" = "server.cfg" ] || fail "left beside the saved file: $(ls -A "$here/replace")"

# A read-only target is refused and kept.
printf 'locked\r\n' > "$here/locked.cfg"
chmod a-w "$here/locked.cfg"
cli write locked.cfg --from crlf.cfg
[ "$status" -eq 1 ] && grep -q "read-only" "$work/err" || fail "a read-only target: status $status"
[ "$(cat "$here/locked.cfg")" = $'locked\r' ] || fail "the read-only target was changed"

# A missing config: wrong usage for check, a file error for write.
cli check absent.cfg
[ "$status" -eq 2 ] || fail "check of a missing file: status $status"
cli write never.cfg --from absent.cfg
[ "$status" -eq 1 ] && [ ! -e "$here/never.cfg" ] || fail "write from a missing file: status $status"

[ "$failures" -eq 0 ] && echo "cfgwright-cli.exe: every case passed"
[ "$failures" -eq 0 ]
