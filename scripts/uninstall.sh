#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Removes what the install put under a prefix: every file that the install manifest in the
# program's folder lists, the page file the program wrote there, and then the folders that the
# manifest lists as created by the install, those of them that are left empty. Folders that were
# there before the install stay, and so does every file the install did not put there.
#
#   [DESTDIR=STAGE] scripts/uninstall.sh PREFIX
#
# With DESTDIR, the install was staged: its manifest lists the paths the files will have on the
# target system, under PREFIX, and the files themselves lie under STAGE.
set -euo pipefail
prefix="${1:?usage: [DESTDIR=STAGE] $0 PREFIX}"
stage="${DESTDIR:-}"
while [ "${stage%/}" != "$stage" ] && [ "$stage" != / ]; do stage="${stage%/}"; done
[ "$stage" != / ] || stage=""
folder="$stage${prefix%/}/lib/vorlanta"
manifest="$folder/install_manifest.txt"
if [ ! -f "$manifest" ]; then
  echo "Nothing to uninstall: there is no $manifest."
  exit 0
fi

# The manifest lists itself last; the files it lists lie under the same prefix as it does.
installed_under="$(tail -n 1 "$manifest")"
installed_under="${installed_under%/lib/vorlanta/install_manifest.txt}"
folders=()
while IFS= read -r path; do
  [ -n "$path" ] || continue
  case "$path" in
    */) folders+=("$path"); continue ;;
    "$installed_under"/*) ;;
    *) echo "Left alone: $path lies outside $installed_under" >&2; continue ;;
  esac
  if [ -L "$stage$path" ] || [ -f "$stage$path" ]; then
    rm -f -- "$stage$path"
    echo "Removed: $stage$path"
  fi
done <"$manifest"

rm -f -- "$folder/演示.htm"
# The program's own folder, then the created ones deepest first; a folder that still holds
# something stays.
for path in "${installed_under}/lib/vorlanta/" "${folders[@]}"; do
  echo "$path"
done | LC_ALL=C sort -r -u | while IFS= read -r path; do
  if [ -d "$stage$path" ] && rmdir -- "$stage$path" 2>/dev/null; then
    echo "Removed: $stage$path"
  fi
done
if [ -d "$folder" ]; then
  echo "Kept $folder: it holds files that the install did not put there."
fi
