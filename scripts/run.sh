#!/usr/bin/env bash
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
  "$1" & pid=$!
  sleep 8
  import -window root "$2"
  echo "Screenshot of the window: $2"
  if [ -t 0 ]; then
    echo "The program keeps running on the virtual display; press Ctrl+C to end it."
    wait "$pid"
  else
    kill "$pid"; wait "$pid" 2>/dev/null || true
  fi
' run "$program" "$shot"
