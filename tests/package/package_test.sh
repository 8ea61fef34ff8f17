#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# The Debian package end to end: installed with apt, which brings what it depends on; used by a
# normal user and by the superuser (tests/package/test_package.py); then purged, after which
# nothing of it is left under /usr and dpkg warned of no folder left behind. It installs and
# removes packages on this machine: meant for a fresh Debian 12 root. Run as the superuser.
# Arguments: the package file, and the tool of the package's build that prints where the window's
# controls are (tests/e2e/control_places.cpp), for the harness to click them.
set -euo pipefail
deb="$(realpath "$1")"
here="$(dirname "$(realpath "$0")")"
[ -x "${2:-}" ] || {
  echo "package test: the control places tool '${2:-}' was not built (a build without tests?)" >&2
  exit 2
}
export VORLANTA_CONTROL_PLACES="$(realpath "$2")"
[ "$(id -u)" -eq 0 ] || { echo "package test: run it as the superuser" >&2; exit 2; }
export DEBIAN_FRONTEND=noninteractive
failures=0
fail() {
  echo "FAILED: $*" >&2
  failures=$((failures + 1))
}

apt-get install -y -q "$deb" </dev/null
# A root file system unpacked into a folder of its own may have kept that folder's mode (0700),
# which keeps every user but the superuser from everything: it gets Debian's own, 0755.
if [ "$(stat -c %a /)" != 755 ]; then
  echo "package test: the root folder has mode $(stat -c %a /); giving it Debian's 0755"
  chmod 0755 /
fi
# Debian's hardening on both executables. Control-flow protection cannot be had on Debian 12: its
# C library's start files are built without it, so no executable there carries the mark.
hardening-check --nocfprotection /usr/bin/vorlanta /usr/bin/vorlanta-markup ||
  fail "hardening-check"
user=vorlanta-tester
id -u "$user" >/dev/null 2>&1 || useradd --create-home "$user"
VORLANTA_PACKAGE_USER="$user" python3 "$here/test_package.py" || fail "the installed program"

mapfile -t listed < <(dpkg-query -L vorlanta)
purge_log="$(apt-get purge -y -q vorlanta </dev/null 2>&1)" || fail "apt-get purge"
echo "$purge_log"
if grep -q "not empty" <<<"$purge_log"; then fail "the purge left a folder behind"; fi
dpkg-query -W -f='${Status}\n' vorlanta 2>/dev/null | grep -q "installed" &&
  fail "dpkg still has vorlanta installed"
for path in "${listed[@]}"; do
  if [ -e "$path" ] && [ ! -d "$path" ]; then fail "$path is left after the purge"; fi
  if [ -d "$path" ] && [[ "$path" == *vorlanta* ]]; then fail "the folder $path is left"; fi
done
left="$(find /usr -xdev \( -iname '*vorlanta*' -o -name '演示.htm' -o -name '.演示.htm.*' \) \
  -print)"
[ -z "$left" ] || fail "left under /usr: $left"

if [ "$failures" -ne 0 ]; then
  echo "package test: $failures failed" >&2
  exit 1
fi
echo "package test: installed, used by a normal user and the superuser, and purged cleanly"
