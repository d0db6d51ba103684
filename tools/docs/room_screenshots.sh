#!/usr/bin/env bash
# Takes screenshots of the slice's three rooms with the real window backend, drawn offscreen (no
# X server needed): the landing, the hall and the living room, reached by the slice's own input
# script. Usage: tools/docs/room_screenshots.sh GAME_BINARY OUT_DIR
set -euo pipefail
game=${1:?usage: room_screenshots.sh GAME_BINARY OUT_DIR}
out=${2:?usage: room_screenshots.sh GAME_BINARY OUT_DIR}
here="$(cd "$(dirname "$0")/../.." && pwd)"
mkdir -p "$out"
# Room, then the game time of the picture: each a moment the slice script stands in that room.
for shot in apt_0_0:10.5 apt_0:17.5 apt_1:26.5; do
    room=${shot%%:*}
    at=${shot##*:}
    data="$(mktemp -d)"
    # The run stops right after the picture, so the script's later checks are not reached.
    SDL_VIDEODRIVER=offscreen SDL_AUDIODRIVER=dummy "$game" --content "$here/content" --data-dir "$data" \
        --seconds "$(awk "BEGIN {print $at + 0.3}")" --input "$here/tests/e2e/slice.input" \
        --screenshot "$out/$room.png" --at "$at" >/dev/null 2>&1 || true
    rm -rf "$data"
    if [[ ! -s "$out/$room.png" ]]; then
        echo "room_screenshots: no picture of $room was saved" >&2
        exit 1
    fi
    echo "room_screenshots: $out/$room.png"
done
