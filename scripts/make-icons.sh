#!/usr/bin/env bash
# SPDX-License-Identifier: MIT
# Renders the program's icon pictures from assets/vorlanta.svg (needs librsvg2-bin).
set -euo pipefail
cd "$(dirname "$0")/../assets"
for size in 16 24 32 48 64 128 256; do
  rsvg-convert --width "$size" --height "$size" vorlanta.svg --output "icons/vorlanta-$size.png"
done
