#!/usr/bin/env bash
# Builds the web edition into build/web/site/ with emscripten (Debian's, installed by
# install-deps.sh). Prints nothing more than the build's own lines.
set -euo pipefail
cd "$(dirname "$0")/.."

# Debian's emscripten runs its optimiser with Debian's node modules.
export NODE_PATH=/usr/share/nodejs
if [[ ! -f build/web/build.ninja ]]; then
    emcmake cmake -S . -B build/web -G Ninja -DCMAKE_BUILD_TYPE=Release >/dev/null
fi
cmake --build build/web -j "$(scripts/build-jobs.sh)"
