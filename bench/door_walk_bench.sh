#!/usr/bin/env bash
# Door-walk benchmark of the window backend: plays the whole game (tests/e2e/full_game.input,
# from the menu's Start to the ending) in real time at 1280x720, and prints for the change from
# the menu into the game and for every walk through a door (from the tap to the next room) the
# longest frame, with the resident memory on arrival and the peak over the whole run.
#
#   bench/door_walk_bench.sh [GAME_BINARY] [extra game options...]
#
# Without a display it draws offscreen (SDL_VIDEODRIVER=offscreen, Mesa's software GL); the
# sound plays into OpenAL's null output.
# Goals: every walk's longest frame <= 33 ms (two frames of a 60 Hz display), the menu-to-game
# change too; peak resident memory <= 150 MB and no growth from the first room to the last.
# Exit status 1 when the run failed or a goal was missed. AFTERHOURS_BENCH_KEEP=DIR keeps the
# frame log and the game's log there.
set -euo pipefail

here="$(cd "$(dirname "$0")/.." && pwd)"
game="${1:-$here/build/release/afterhours}"
shift || true
script="$here/tests/e2e/full_game.input"
[[ -x "$game" ]] || { echo "no game binary at $game (build the release preset first)" >&2; exit 2; }

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
mkdir -p "$work/data"
if [[ -z "${DISPLAY:-}" ]]; then
    export SDL_VIDEODRIVER="${SDL_VIDEODRIVER:-offscreen}"
fi
# Sound on, as the player hears it: OpenAL's null output mixes every voice and throws the
# samples away, so the music and voices count in the memory without a sound card.
# SDL_AUDIODRIVER=dummy runs it silent, as this benchmark did before.
export ALSOFT_DRIVERS="${ALSOFT_DRIVERS:-null}"
export AFTERHOURS_FRAME_STATS="$work/stats.json"
export AFTERHOURS_FRAME_LOG=1

# The script's last line is at 244.4 s of game time.
status=0
"$game" --content "$here/content" --data-dir "$work/data" --window 1280x720 \
    --input "$script" --seconds 245 --log "$work/log.txt" --state "$work/state.json" "$@" ||
    status=$?
if [[ -n "${AFTERHOURS_BENCH_KEEP:-}" ]]; then
    mkdir -p "$AFTERHOURS_BENCH_KEEP"
    cp "$work/stats.json" "$work/log.txt" "$work/state.json" "$AFTERHOURS_BENCH_KEEP/" 2>/dev/null || true
fi
if grep -q "No window could be opened" "$work/log.txt"; then
    echo "no window could be opened:" >&2
    cat "$work/log.txt" >&2
    exit 1
fi
/usr/bin/python3 "$here/bench/door_walks.py" "$script" "$work/stats.json" "$status"
