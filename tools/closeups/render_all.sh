#!/usr/bin/env bash
# Renders the close-up pictures from tools/closeups/scenes/ into content/Closeups/<name>.jpg
# (1024x768), and the inventory icons (scenes icon_<Item>, see-through) into
# tools/textures/icons/<Item>.png (128x128); then tools/make_pictures.py cuts the atlases from them.
# Usage: tools/closeups/render_all.sh [NAME...]   (default: every scene)
# Environment: SAMPLES (128), THREADS (4), BLENDER (blender). Needs Blender, ImageMagick and the
# sweethome3d-furniture catalogs.
set -euo pipefail
here="$(cd "$(dirname "$0")/../.." && pwd)"
samples=${SAMPLES:-128}
threads=${THREADS:-4}
blender=${BLENDER:-blender}
names=("$@")
if [[ ${#names[@]} -eq 0 ]]; then
    for scene in "$here"/tools/closeups/scenes/*.json; do names+=("$(basename "$scene" .json)"); done
fi
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
for name in "${names[@]}"; do
    scene="$here/tools/closeups/scenes/$name.json"
    [[ -f "$scene" ]] || { echo "render_all: no scene $scene" >&2; exit 1; }
    started=$(date +%s)
    if ! nice -n 10 "$blender" -b -t "$threads" -P "$here/tools/closeups/render.py" -- "$scene" \
        --out "$tmp/$name.png" --samples "$samples" --threads "$threads" >"$tmp/$name.log" 2>&1 \
        || [[ ! -s "$tmp/$name.png" ]]; then
        tail -20 "$tmp/$name.log" >&2
        echo "render_all: $name failed" >&2
        exit 1
    fi
    if [[ $name == icon_* ]]; then
        mkdir -p "$here/tools/textures/icons"
        out="tools/textures/icons/${name#icon_}.png"
        convert "$tmp/$name.png" -resize 128x128 -define png:exclude-chunks=date,time "PNG32:$here/$out"
    else
        out="content/Closeups/$name.jpg"
        convert "$tmp/$name.png" -quality 90 "$here/$out"
    fi
    echo "render_all: $out in $(( $(date +%s) - started )) s"
done
