#!/usr/bin/env bash
# Frame benchmark of the window backend: a 4096x2048 room panorama, a HUD line of text and the
# darkness overlay at 1280x720, drawn for 10 seconds with vsync off. Prints the time from start
# to the first frame on the screen, the mean and worst frame time, and the peak memory.
#
#   bench/desktop_frame_bench.sh [GAME_BINARY] [SECONDS]
#
# Without a display it draws offscreen (SDL_VIDEODRIVER=offscreen, Mesa's software GL).
# Goals on the 15-core development machine: first frame <= 250 ms, mean <= 5 ms, peak <= 150 MB.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$here/build/release/afterhours}"
seconds="${2:-10}"
panorama="$here/content/Rooms/apt_1.jpg" # 4096x2048
[[ -x "$game" ]] || { echo "no game binary at $game (build the release preset first)" >&2; exit 2; }
[[ -f "$panorama" ]] || { echo "no 4K panorama at $panorama" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/content/scenes" "$work/data"
cp "$panorama" "$work/content/bench_panorama.jpg" # a link out of the content root is refused
cat > "$work/content/scenes/desktop_bench.json" <<'JSON'
{"objects": [
  {"name": "Player", "components": [{"type": "Camera", "fieldOfView": 60}]},
  {"name": "Room", "children": [
    {"name": "Sphere", "tag": "Sphere", "scale": [10, 10, 10],
     "components": [{"type": "MeshRenderer", "shape": "sphere",
                     "material": {"mainPicture": "bench_panorama"}}]}]},
  {"name": "Hud", "layer": 5, "components": [{"type": "Canvas"}], "children": [
    {"name": "Dialog", "layer": 5, "position": [0, 80, 0],
     "components": [{"type": "RectLayout", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
                     "pivot": [0.5, 0], "sizeDelta": [1100, 120]},
                    {"type": "Text", "fontSize": 36, "alignment": "LowerCenter",
                     "text": "I should not have come back here. The door behind me is locked now, and the lamp keeps flickering."}]}]},
  {"name": "Overlay", "layer": 5, "components": [{"type": "Canvas", "sortOrder": 100}], "children": [
    {"name": "DarkScreen", "tag": "DarckScreenImage", "layer": 5,
     "components": [{"type": "RectLayout", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
                    {"type": "Image", "color": [0, 0, 0, 0.3], "drawAboveAll": true}]}]}
]}
JSON

if [[ -z "${DISPLAY:-}" ]]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export AFTERHOURS_FRAME_STATS="$work/stats.json"

timer=()
if [[ -x /usr/bin/time ]]; then
    timer=(/usr/bin/time -v -o "$work/time.txt")
fi
start_ns="$(date +%s%N)"
"${timer[@]}" "$game" --content "$work/content" --scene desktop_bench --data-dir "$work/data" \
    --window 1280x720 --vsync off --seconds "$seconds" --log "$work/log.txt"

if grep -q "No window could be opened" "$work/log.txt"; then
    echo "no window could be opened:" >&2
    cat "$work/log.txt" >&2
    exit 1
fi
/usr/bin/python3 - "$work/stats.json" "$start_ns" "$work/time.txt" "$(uname -n)" <<'PY'
import json, sys, os
stats = json.load(open(sys.argv[1]))
start_ns = int(sys.argv[2])
first_ms = (stats["firstFrameEpochNs"] - start_ns) / 1e6
peak_kb = stats["peakResidentKb"]
if os.path.exists(sys.argv[3]):
    for line in open(sys.argv[3]):
        if "Maximum resident set size" in line:
            peak_kb = max(peak_kb, int(line.split(":")[1]))
peak_mb = peak_kb / 1024
def verdict(value, goal):
    return "ok" if value <= goal else "OVER GOAL"
print(f"frames drawn        {stats['frames']}")
print(f"start to first frame {first_ms:8.1f} ms   (goal 250 ms: {verdict(first_ms, 250)})")
print(f"mean frame time      {stats['meanFrameMs']:8.2f} ms   (goal 5 ms: {verdict(stats['meanFrameMs'], 5)})")
print(f"worst frame time     {stats['worstFrameMs']:8.2f} ms")
print(f"peak memory          {peak_mb:8.1f} MB   (goal 150 MB: {verdict(peak_mb, 150)})")
PY
