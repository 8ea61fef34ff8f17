#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Starts the program; without a reachable display, on a virtual one, with a screenshot.
set -euo pipefail
program="$1"
shot="$(cd "$(dirname "$program")" && pwd)/screenshot.png"

if [ -n "${DISPLAY:-}" ] && xdpyinfo >/dev/null 2>&1; then
  exec "$program"
fi
if [ -n "${WAYLAND_DISPLAY:-}" ]; then
  exec "$program"
fi

echo "No display is reachable: starting Vorlanta on a virtual display."
export XDG_RUNTIME_DIR="${XDG_RUNTIME_DIR:-$(mktemp -d)}"
"$(dirname "$0")/with-x-server" bash -c '
  set -u
  "$1" & pid=$!
  # The screenshot is taken once the window is mapped and its picture has settled: two looks at
  # the screen half a second apart that agree, the preview painted by then. At most two minutes.
  viewable() {
    local id
    for id in $(xwininfo -root -children | sed -n "s/^ *\(0x[0-9a-f]*\) \"Vorlanta.*/\1/p"); do
      xwininfo -id "$id" | grep -q "Map State: IsViewable" && return 0
    done
    return 1
  }
  looks="$(mktemp -d)"
  deadline=$((SECONDS + 120))
  until viewable; do
    kill -0 "$pid" 2>/dev/null || { echo "Vorlanta ended before its window was shown."; exit 1; }
    [ "$SECONDS" -lt "$deadline" ] || { echo "No window after 120 s."; break; }
    sleep 0.1
  done
  import -window root "rgb:$looks/last"
  while [ "$SECONDS" -lt "$deadline" ]; do
    sleep 0.5
    import -window root "rgb:$looks/now"
    cmp -s "$looks/last" "$looks/now" && break
    mv "$looks/now" "$looks/last"
  done
  rm -rf "$looks"
  import -window root "$2"
  echo "Screenshot of the window: $2"
  if [ -t 0 ]; then
    echo "The program keeps running on the virtual display; press Ctrl+C to end it."
    wait "$pid"
  else
    kill "$pid"; wait "$pid" 2>/dev/null || true
  fi
' run "$program" "$shot"
