#!/usr/bin/env bash
# The window backend against the two web panorama viewers, turning the view on the same
# software rasteriser, side by side in one run (see side_by_side.js for what is measured).
#
#   bench/anchors/run.sh [--reps 5] [--modes llvmpipe[,uncapped]] [--out FILE]
#
# Builds the release preset's game if needed, installs the viewers (install.sh), and runs the
# measurement under `nice -n 10`: the machine is shared. LP_NUM_THREADS bounds llvmpipe's
# threads for the game and the browser alike (default here: 8). Exit status 1 when the frame-rate
# goal is missed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
"$here/install.sh"
(cd "$root" && cmake --preset release >/dev/null &&
    cmake --build --preset release -j 4 --target afterhours >/dev/null)
export LP_NUM_THREADS="${LP_NUM_THREADS:-8}"
exec nice -n 10 node "$here/side_by_side.js" --game "$root/build/release/afterhours" "$@"
