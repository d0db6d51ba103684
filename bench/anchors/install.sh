#!/usr/bin/env bash
# Installs the two web panorama viewers and the browser driver that the side-by-side benchmarks
# measure against (bench/anchors, bench/web) into bench/anchors/node_modules, exactly as
# package-lock.json pins them, when they are not there yet. The browser is Debian's chromium
# (scripts/install-deps.sh); npm never downloads one. Not for CI: the benchmarks run by hand.
set -euo pipefail
cd "$(dirname "$0")"
for package in playwright-core pannellum @photo-sphere-viewer/core three; do
    if [[ ! -f "node_modules/$package/package.json" ]]; then
        PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error
        break
    fi
done
