#!/usr/bin/env bash
# The web edition against the two web panorama viewers, turning the view in the same headless
# Chromium and WebGL mode, side by side in one run (see side_by_side.mjs for what is measured).
#
#   bench/web/run.sh [--reps 5] [--modes llvmpipe[,uncapped]] [--out FILE]
#
# Builds the web edition if needed, installs the viewers (bench/anchors/install.sh), and runs the
# measurement under `nice -n 10`: the machine is shared. LP_NUM_THREADS bounds llvmpipe's threads
# (default here: 8). Exit status 1 when a goal is missed.
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
root="$(cd "$here/../.." && pwd)"
"$root/bench/anchors/install.sh"
"$root/scripts/build-web.sh" >/dev/null
export LP_NUM_THREADS="${LP_NUM_THREADS:-8}"
exec nice -n 10 node "$here/side_by_side.mjs" --site "$root/build/web/site" "$@"
