#!/usr/bin/env bash
# SPDX-License-Identifier: GPL-2.0-or-later
# Installs the Debian packages that building, running and testing Cfgwright need, skipping
# those already installed. Uses sudo when not run as root.
set -euo pipefail

packages=(
    cmake ninja-build g++ make pkg-config
    qt6-base-dev qt6-base-dev-tools libgl-dev zlib1g-dev qtkeychain-qt6-dev gnome-keyring
    libgtest-dev libgmock-dev libbenchmark-dev
    clang libclang-rt-14-dev
    fonts-dejavu-core
    # DejaVu Math TeX Gyre, which desktops with Java or LibreOffice have: under Wine, Qt falls
    # back to it for the missing Tahoma, and the end-to-end test shows that the fields of
    # cfgwright.exe still show their text then (platform/wine_font.h).
    fonts-dejavu-extra
    poppler-utils
    desktop-file-utils appstream groff-base dpkg-dev lintian
    xvfb at-spi2-core python3-pyatspi dbus-x11 xdotool imagemagick x11-utils
    g++-mingw-w64-x86-64-posix googletest wine64 nsis
    systemd util-linux
)

missing=()
for package in "${packages[@]}"; do
    if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
        missing+=("$package")
    fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
sudo=()
if [ "$(id -u)" -ne 0 ]; then
    sudo=(sudo)
fi
"${sudo[@]}" apt-get update -q
DEBIAN_FRONTEND=noninteractive "${sudo[@]}" apt-get install -y -q --no-install-recommends \
    "${missing[@]}"
