#!/usr/bin/env bash
# Removes what the install put under a prefix: every file that the install manifest in the
# program's folder lists, then that folder itself with the page file the program wrote there.
# Folders that other programs may share (bin, share/applications, the icon theme) stay.
set -euo pipefail
prefix="${1:?usage: $0 PREFIX}"
folder="${prefix%/}/lib/vorlanta"
manifest="$folder/install_manifest.txt"
if [ ! -f "$manifest" ]; then
  echo "Nothing to uninstall: there is no $manifest."
  exit 0
fi

# The manifest lists itself last; what it lists lies under the same prefix as it does.
installed_under="$(tail -n 1 "$manifest")"
installed_under="${installed_under%/lib/vorlanta/install_manifest.txt}"
while IFS= read -r path; do
  [ -n "$path" ] || continue
  case "$path" in
    "$installed_under"/*) ;;
    *) echo "Left alone: $path lies outside $installed_under" >&2; continue ;;
  esac
  if [ -L "$path" ] || [ -f "$path" ]; then
    rm -f -- "$path"
    echo "Removed: $path"
  fi
done <"$manifest"

rm -f -- "$folder/演示.htm"
if rmdir -- "$folder" 2>/dev/null; then
  echo "Removed: $folder"
elif [ -d "$folder" ]; then
  echo "Kept $folder: it holds files that the install did not put there."
fi
