#!/bin/bash
# SPDX-License-Identifier: GPL-2.0-or-later
# setup_under_wine.sh CASE SETUP.EXE VERSION OLDER-SETUP.EXE TEMPLATE: runs the setup program of
# VERSION under Wine as it runs from a command prompt, silently, for one CASE of the table below, in
# a new Wine prefix copied from the booted TEMPLATE (wine-prefix.sh). It checks what the setup
# installed: the files, the Start menu shortcut, every value of the uninstall key read back from
# the registry, "Open with" for .cfg files without a change of their default program, and the
# installed cfgwright-cli.exe. A case that uninstalls then checks that what the setup wrote is
# gone and that the profile and a config saved in the program's folder are left. OLDER-SETUP.EXE
# is the setup program of an older version.
set -u
case_name=$1
setup=$2
version=$3
older=$4
template=$5
here=$(dirname "$0")

# CASE | the setup program's arguments | the hive it installs in | the folder it installs into
#      | what happens before it | what happens after it
# %PROGRAMS% is the user's %LOCALAPPDATA%\Programs.
cases=(
    'per-user|/S|HKCU|%PROGRAMS%\Cfgwright||'
    'all-users|/S /AllUsers /D=C:\Tools\Cfgwright Σ|HKLM|C:\Tools\Cfgwright Σ||uninstall'
    'over-older|/S|HKCU|C:\Old Place\Cfgwright|install_older|'
    'uninstall|/S|HKCU|%PROGRAMS%\Cfgwright||uninstall'
)
row=
for candidate in "${cases[@]}"; do
    [ "${candidate%%|*}" = "$case_name" ] && row=$candidate
done
[ -n "$row" ] || { echo "no case $case_name"; exit 2; }
IFS='|' read -r _ arguments hive folder before after <<<"$row"

work=$(mktemp -d "${TMPDIR:-/tmp}/cfgwright-wine-setup.XXXXXX")
export WINEPREFIX="$work/prefix"
# wine PROGRAM [ARGUMENT...]: runs a Windows program in the case's prefix, once more when the
# Wine server it found was just ending.
wine() {
    sh "$here/../../scripts/wine-run.sh" "$WINEPREFIX" "$@"
}
wineserver=$(command -v wineserver || echo /usr/lib/wine/wineserver)
cleanup() {
    "$wineserver" -k 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT
failures=0
fail() {
    echo "FAIL: $case_name: $*"
    failures=$((failures + 1))
}

sh "$here/../../scripts/wine-prefix.sh" "$template" "$WINEPREFIX" || exit 1
user=$(ls "$WINEPREFIX/drive_c/users" | grep -v -x Public | head -1)
programs="C:\\users\\$user\\AppData\\Local\\Programs"
folder=${folder//%PROGRAMS%/$programs}
uninstall_key='Microsoft\Windows\CurrentVersion\Uninstall\Cfgwright'
if [ "$hive" = HKCU ]; then
    start_menu="C:\\users\\$user\\AppData\\Roaming\\Microsoft\\Windows\\Start Menu\\Programs"
else
    start_menu='C:\ProgramData\Microsoft\Windows\Start Menu\Programs'
fi
# The Linux name of a path on drive C:.
unix_path() {
    local path=${1#C:\\}
    printf '%s/drive_c/%s' "$WINEPREFIX" "${path//\\//}"
}
# setup_program EXE ARGUMENTS: runs a setup program from drive C: with a command line as typed,
# for /D= takes the rest of it, blanks included, unquoted.
setup_program() {
    cp "$1" "$WINEPREFIX/drive_c/setup.exe"
    wine cmd /c "C:\\setup.exe $2" > "$work/setup.out" 2>&1 ||
        fail "the setup program $2 ended with status $?: $(cat "$work/setup.out")"
}
# read_keys ROOT: what Cfgwright may write under ROOT (HKCU or HKLM), as reg export writes it
# (UTF-8 here), into $work/ROOT.reg.
read_keys() {
    local key file="Z:${work//\//\\}\\key.reg"
    : > "$work/$1.reg"
    for key in "$uninstall_key" 'Classes\.cfg' 'Classes\Applications\cfgwright.exe' \
        'Classes\Vandreth.Cfgwright.cfg' 'Vandreth\Cfgwright'; do
        if wine reg export "$1\\Software\\$key" "$file" /y >/dev/null 2>&1; then
            iconv -f UTF-16 -t UTF-8 "$work/key.reg" | tr -d '\r' >> "$work/$1.reg"
        fi
    done
}
# has_key ROOT KEY: whether read_keys found KEY, a path under ROOT\Software.
has_key() {
    grep -q -x -F "[$(root_name "$1")\\Software\\$2]" "$work/$1.reg"
}
root_name() {
    [ "$1" = HKCU ] && echo HKEY_CURRENT_USER || echo HKEY_LOCAL_MACHINE
}
# value ROOT KEY NAME: the value NAME ("@" for the default one) of KEY in read_keys' file, a
# string without its quotes and escapes, other types as reg export writes them.
value() {
    local raw
    raw=$(awk -v key="[$(root_name "$1")\\Software\\$2]" -v name="$3" '
        $0 == key { inside = 1; next }
        /^\[/ { inside = 0 }
        inside && index($0, name "=") == 1 { print substr($0, length(name) + 2); exit }
    ' "$work/$1.reg")
    if [[ $raw == \"*\" ]]; then
        raw=${raw:1:${#raw}-2}
        sed 's/\\\(.\)/\1/g' <<<"$raw"
    else
        echo "$raw"
    fi
}
# expect ROOT KEY NAME WANTED: the value is WANTED.
expect() {
    local got
    got=$(value "$1" "$2" "$3")
    [ "$got" = "$4" ] || fail "$1\\Software\\$2 $3 is '$got', not '$4'"
}
files=(cfgwright.exe cfgwright-cli.exe skarrow.ini COPYING uninstall.exe)

install_older() {
    setup_program "$older" '/S /D=C:\Old Place\Cfgwright'
    [ -f "$(unix_path 'C:\Old Place\Cfgwright\cfgwright.exe')" ] ||
        fail "the older version is not installed"
}

uninstall() {
    echo 'set hostname "Kept"' > "$(unix_path "$folder")/server.cfg"
    local quiet exe
    quiet=$(value "$hive" "$uninstall_key" '"QuietUninstallString"')
    exe=$(sed -n 's/^"\(.*\\uninstall\.exe\)" \/S$/\1/p' <<<"$quiet")
    if [ -z "$exe" ]; then
        fail "QuietUninstallString '$quiet' is not the quoted uninstaller and /S"
        return
    fi
    # The uninstaller runs a copy of itself from the temporary folder and ends at once.
    wine "$exe" /S || fail "the uninstaller ended with status $?"
    "$wineserver" -w
    read_keys "$hive"
    local left
    left=$(ls -A "$(unix_path "$folder")" 2>/dev/null | tr '\n' ' ')
    [ "$left" = "server.cfg " ] ||
        fail "the program's folder holds '$left', not the config saved there alone"
    [ -e "$shortcut" ] && fail "the Start menu shortcut is left"
    local key
    for key in "$uninstall_key" 'Classes\.cfg\OpenWithProgids' \
        'Classes\Applications\cfgwright.exe' 'Classes\Vandreth.Cfgwright.cfg'; do
        has_key "$hive" "$key" && fail "$hive\\Software\\$key is left"
    done
    expect "$hive" 'Classes\.cfg' @ txtfile
    read_keys HKCU
    expect HKCU 'Vandreth\Cfgwright\Settings' '"Quake2Dir"' 'C:\Quake2'
}

# A profile, and .cfg files that open in a text editor in both hives.
printf '%s\r\n' 'REGEDIT4' '' '[HKEY_CURRENT_USER\Software\Vandreth\Cfgwright\Settings]' \
    '"Quake2Dir"="C:\\Quake2"' '' '[HKEY_CURRENT_USER\Software\Classes\.cfg]' '@="txtfile"' '' \
    '[HKEY_LOCAL_MACHINE\Software\Classes\.cfg]' '@="txtfile"' > "$work/before.reg"
wine regedit /s "Z:${work//\//\\}\\before.reg" || fail "regedit could not import the profile"

[ -n "$before" ] && "$before"
setup_program "$setup" "$arguments"

target=$(unix_path "$folder")
size=0
for file in "${files[@]}"; do
    if [ -f "$target/$file" ]; then
        size=$((size + $(stat -c %s "$target/$file")))
    else
        fail "no $file in $target"
    fi
done
[ "$folder" != "$programs\\Cfgwright" ] && [ -e "$(unix_path "$programs\\Cfgwright")" ] &&
    fail "installed into $programs\\Cfgwright as well"
shortcut=$(unix_path "$start_menu\\Cfgwright.lnk")
tr -d '\0' < "$shortcut" 2>/dev/null | grep -a -q 'cfgwright\.exe' ||
    fail "no shortcut to cfgwright.exe in $start_menu"

read_keys HKCU
read_keys HKLM
expect "$hive" "$uninstall_key" '"DisplayName"' Cfgwright
expect "$hive" "$uninstall_key" '"DisplayVersion"' "$version"
expect "$hive" "$uninstall_key" '"Publisher"' Vandreth
expect "$hive" "$uninstall_key" '"InstallLocation"' "$folder"
expect "$hive" "$uninstall_key" '"DisplayIcon"' "$folder\\cfgwright.exe,0"
expect "$hive" "$uninstall_key" '"UninstallString"' "\"$folder\\uninstall.exe\""
expect "$hive" "$uninstall_key" '"QuietUninstallString"' "\"$folder\\uninstall.exe\" /S"
expect "$hive" "$uninstall_key" '"NoModify"' dword:00000001
expect "$hive" "$uninstall_key" '"NoRepair"' dword:00000001
# In KiB: the files' size, within a tenth.
estimated=$(value "$hive" "$uninstall_key" '"EstimatedSize"')
kib=$((0x${estimated#dword:}))
[ $((kib * 1024 * 10)) -ge $((size * 9)) ] && [ $((kib * 1024 * 10)) -le $((size * 11)) ] ||
    fail "EstimatedSize is $kib KiB, the files $((size / 1024)) KiB"
other=HKLM
[ "$hive" = HKLM ] && other=HKCU
has_key "$other" "$uninstall_key" && fail "an uninstall key in $other too"

# Offered under "Open with", never the default program of .cfg files.
expect "$hive" 'Classes\.cfg' @ txtfile
expect "$hive" 'Classes\.cfg\OpenWithProgids' '"Vandreth.Cfgwright.cfg"' 'hex(0):'
open="\"$folder\\cfgwright.exe\" \"%1\""
expect "$hive" 'Classes\Vandreth.Cfgwright.cfg\shell\open\command' @ "$open"
expect "$hive" 'Classes\Applications\cfgwright.exe\shell\open\command' @ "$open"
expect "$hive" 'Classes\Applications\cfgwright.exe\SupportedTypes' '".cfg"' ''

wine "$folder\\cfgwright-cli.exe" --version > "$work/version" 2>&1
grep -q "^cfgwright-cli $version"$'\r'"\?$" "$work/version" ||
    fail "the installed cfgwright-cli.exe --version says: $(cat "$work/version")"

[ -n "$after" ] && "$after"

[ "$failures" -eq 0 ] && echo "setup under Wine, $case_name: every check passed"
[ "$failures" -eq 0 ]
