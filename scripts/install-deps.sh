#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that building and running (run) or testing (test) needs, when
# they are missing. Uses sudo when not run as root.
set -euo pipefail

# WenQuanYi Zen Hei draws the CJK ideographs of the first plane, HanaMin those beyond it
# (Extension B and on), for the toolkit's widgets and the web engine alike. libxkbcommon-dev: the
# toolkit's CMake package for Qt Gui looks for it, and says so without it.
run_packages=(build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev libxcb1-dev libxkbcommon-dev libicu-dev
  fonts-wqy-zenhei fonts-hanazono xvfb x11-utils imagemagick libgl1-mesa-dri python3 xclip)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format libclang-rt-14-dev desktop-file-utils appstream groff-base openbox xdotool xclip wmctrl
  chromium firefox-esr xfce4-clipman)

case "${1:-run}" in
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  *) echo "usage: $0 run|test" >&2; exit 2 ;;
esac

missing=()
for package in "${wanted[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$package" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$package")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0

echo "Installing: ${missing[*]}"
as_root=()
[ "$(id -u)" -eq 0 ] || as_root=(sudo)
export DEBIAN_FRONTEND=noninteractive
"${as_root[@]}" apt-get update -qq
"${as_root[@]}" apt-get install -y -qq --no-install-recommends "${missing[@]}" </dev/null
