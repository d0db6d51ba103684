#!/usr/bin/env bash
# Start-up benchmark of the window backend: launches the game on a fresh data folder (a new
# game) RUNS times (default 5), taps Start at 1 s of game time, and prints for each run the time
# from launch to the Menu's first frame on the screen and from Start to the first frame of the
# game, then their medians, and the median of each start-up step the log names ("Start-up: ...").
#
#   bench/startup_bench.sh [GAME_BINARY] [RUNS]
#
# Without a display it draws offscreen (SDL_VIDEODRIVER=offscreen, Mesa's software GL).
# Goals: the Menu's first frame <= 150 ms after launch; the first room's first frame <= 250 ms
# after Start, not counting the second the menu waits by design before it starts loading.
# Exit status 1 when a median misses its goal.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$here/build/release/afterhours}"
runs="${2:-5}"
[[ -x "$game" ]] || { echo "no game binary at $game (build the release preset first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
if [[ -z "${DISPLAY:-}" ]]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
fi
export SDL_AUDIODRIVER="${SDL_AUDIODRIVER:-dummy}"
export AFTERHOURS_FRAME_LOG=1
printf 'at 1.0 click Start\n' > "$work/start.input"

for run in $(seq 1 "$runs"); do
    mkdir -p "$work/$run/data"
    start_ns="$(date +%s%N)"
    AFTERHOURS_FRAME_STATS="$work/$run/stats.json" "$game" --content "$here/content" \
        --data-dir "$work/$run/data" --window 1280x720 --input "$work/start.input" --seconds 3.5 \
        --log "$work/$run/log.txt" >/dev/null 2>&1 || true
    echo "$start_ns" > "$work/$run/start_ns"
    if grep -q "No window could be opened" "$work/$run/log.txt"; then
        echo "no window could be opened:" >&2
        cat "$work/$run/log.txt" >&2
        exit 1
    fi
done
/usr/bin/python3 - "$here/bench" "$work" "$runs" <<'PY'
import json, os, re, statistics, sys
sys.path.insert(0, sys.argv[1])
from door_walks import first_scene_after_start

MENU_GOAL_MS, ROOM_GOAL_MS = 150.0, 250.0
# The menu waits this long after Start before it starts loading the game (its loading panel).
MENU_WAIT_MS = 1000.0
work, runs = sys.argv[2], int(sys.argv[3])
menu, room, steps = [], [], {}
for run in range(1, runs + 1):
    d = os.path.join(work, str(run))
    stats = json.load(open(os.path.join(d, "stats.json")))
    first = (stats["firstFrameEpochNs"] - int(open(os.path.join(d, "start_ns")).read())) / 1e6
    start = first_scene_after_start(os.path.join(work, "start.input"), stats)
    game = start[1] - MENU_WAIT_MS if start else float("nan")
    menu.append(first)
    room.append(game)
    for line in open(os.path.join(d, "log.txt")):
        m = re.match(r"Start-up: (.*) at (\d+) ms", line)
        if m:
            steps.setdefault(m.group(1), []).append(float(m.group(2)))
    print(f"run {run}: launch -> Menu's first frame {first:7.1f} ms, Start (+1 s wait) -> "
          f"first frame of {start[0] if start else '?'} {game:7.1f} ms")
print("median of each start-up step (ms since the program was loaded):")
for step, values in steps.items():
    print(f"  {statistics.median(values):7.1f}  {step}")
m, r = statistics.median(menu), statistics.median(room)
ok_m, ok_r = m <= MENU_GOAL_MS, r <= ROOM_GOAL_MS
print(f"median launch -> Menu's first frame {m:.1f} ms (goal {MENU_GOAL_MS:.0f}: "
      f"{'ok' if ok_m else 'OVER GOAL'})")
print(f"median Start -> first room frame {r:.1f} ms after the menu's 1 s wait (goal "
      f"{ROOM_GOAL_MS:.0f}: {'ok' if ok_r else 'OVER GOAL'})")
sys.exit(0 if ok_m and ok_r else 1)
PY
