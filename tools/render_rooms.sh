#!/bin/bash
# Renders room panoramas one after the other, in the background-friendly way the machine needs:
#   nice -n 10 tools/render_rooms.sh apt_0_0:4096 apt_0:4096 apt_2:2048 ...
# Each entry is ROOM[:WIDTH[:SAMPLES]] (defaults 4096 and 256). Every room writes
# content/Rooms/<room>.jpg (only once complete) and content/rooms/<room>.layout.json.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
threads="${RENDER_THREADS:-8}"
for entry in "$@"; do
    IFS=: read -r room width samples <<<"$entry"
    width="${width:-4096}"
    samples="${samples:-256}"
    echo "== $room at ${width} px, $samples samples ($(date +%H:%M:%S))"
    start=$(date +%s)
    blender -b -t "$threads" -P "$here/render_room.py" -- "$here/rooms/$room.json" \
        --width "$width" --samples "$samples" --threads "$threads" 2>&1 |
        grep --line-buffered -E '^\[|Error|Traceback' || true
    [ -f "$here/../content/Rooms/$room.jpg" ] || { echo "!! $room failed"; exit 1; }
    echo "== $room done in $(($(date +%s) - start)) s"
done
