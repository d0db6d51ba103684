#!/usr/bin/env bash
# Draws one sheet of every room panorama and every close-up picture, labelled, so that a change in
# a room is seen at a glance: docs/contact_sheet.jpg (needs ImageMagick and fonts-dejavu-core).
# Rerun after rendering a room or redrawing a picture. Usage: tools/docs/contact_sheet.sh [OUT]
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
out=${1:-"$here/docs/contact_sheet.jpg"}
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
font=DejaVu-Sans
# Panoramas two to a row at 2:1, then the close-ups four to a row at 4:3.
montage -font "$font" -pointsize 18 -fill '#ddd' -background '#161616' -label '%t' \
    "$here"/content/Rooms/apt_*.jpg -tile 3x -geometry 760x380+6+6 "$tmp/rooms.png"
montage -font "$font" -pointsize 18 -fill '#ddd' -background '#161616' -label '%t' \
    "$here"/content/Closeups/*.jpg "$here"/content/Menu/menu_pano.jpg \
    -tile 5x -geometry 448x336+6+6 "$tmp/closeups.png"
convert -background '#161616' "$tmp/rooms.png" "$tmp/closeups.png" -gravity center -append \
    -resize '2400x>' -quality 82 "$out"
echo "contact_sheet: $out"
