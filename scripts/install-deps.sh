#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Installs the Debian packages that one of the make file's jobs needs, when they are missing:
#   build  building and installing the program (what a packager's build root holds)
#   run    that, and running it: its fonts, its clipboard keeper, and a virtual display for a
#          machine without one
#   test   that, and every test and benchmark
#   deb    building the Debian package and checking it
#   package-test  using the installed package on a virtual display (tests/package)
# Uses sudo when not run as root.
set -euo pipefail

# libxkbcommon-dev: the toolkit's CMake package for Qt Gui looks for it, and says so without it.
build_packages=(build-essential cmake ninja-build pkg-config
  qt6-base-dev qt6-webengine-dev libgl-dev libxcb1-dev libxkbcommon-dev libicu-dev)
# WenQuanYi Zen Hei draws the CJK ideographs of the first plane, HanaMin those beyond it
# (Extension B and on), for the toolkit's widgets and the web engine alike. qt6-wayland shows
# the window on Wayland itself, qt6-translations-l10n gives the toolkit's own texts in Chinese.
# xclip (X) and wl-clipboard (Wayland) keep the copied code after the program has closed.
# Xvfb, x11-utils, imagemagick and python3 start the program on a virtual display and take its
# screenshot when no display is reachable.
run_packages=("${build_packages[@]}" fonts-wqy-zenhei fonts-hanazono libgl1-mesa-dri
  qt6-wayland qt6-translations-l10n xclip wl-clipboard xvfb x11-utils imagemagick python3)
test_packages=("${run_packages[@]}" libgtest-dev libgmock-dev libbenchmark-dev
  clang clang-format clang-tidy libclang-rt-14-dev desktop-file-utils appstream groff-base openbox
  xdotool wmctrl chromium firefox-esr xfce4-clipman sway wtype grim weston xwayland wl-clipboard)
# The package's own build dependencies (debian/control) and the tools that build and check it.
deb_packages=("${build_packages[@]}" debhelper dpkg-dev fakeroot lintian devscripts
  libgtest-dev libgmock-dev python3)

package_test_packages=(xvfb openbox xdotool x11-utils xclip python3 devscripts)

case "${1:-run}" in
  build) wanted=("${build_packages[@]}") ;;
  run) wanted=("${run_packages[@]}") ;;
  test) wanted=("${test_packages[@]}") ;;
  deb) wanted=("${deb_packages[@]}") ;;
  package-test) wanted=("${package_test_packages[@]}") ;;
  *) echo "usage: $0 build|run|test|deb|package-test" >&2; exit 2 ;;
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
