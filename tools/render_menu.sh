#!/bin/bash
# Renders the menu's wide picture: the living room at night as a 4:1 band of +-45 degrees around
# the horizon, for the drifting menu background.
#   nice -n 10 tools/render_menu.sh        -> content/Menu/menu_pano.jpg (4096x1024)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
threads="${RENDER_THREADS:-8}"
mkdir -p "$here/../content/Menu"
blender -b -t "$threads" -P "$here/render_room.py" -- "$here/rooms/apt_1.json" --width 4096 \
    --band 45 --samples "${SAMPLES:-32}" --threads "$threads" --exposure-offset -0.4 \
    --out "$here/../content/Menu/menu_pano.jpg" --no-layout 2>&1 |
    grep --line-buffered -E '^\[|Error|Traceback' || true
[ -f "$here/../content/Menu/menu_pano.jpg" ] || { echo "!! menu picture failed"; exit 1; }
