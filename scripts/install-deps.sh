#!/usr/bin/env bash
# Installs the Debian 12 packages that building, testing and playing the game need. Does nothing
# (and needs no root) when every one is already installed; otherwise runs apt-get as root.
set -euo pipefail

packages=(
    # compilers and build tools
    build-essential g++ cmake ninja-build pkg-config clang-format
    # libraries the code builds against
    nlohmann-json3-dev libstb-dev libjpeg62-turbo-dev libpng-dev
    libsdl2-dev libopenal-dev libgles-dev libegl-dev
    # fuzzing: clang with libFuzzer and the sanitizers' runtimes
    clang libclang-rt-14-dev
    # tests and benchmarks
    googletest libgtest-dev libgmock-dev libbenchmark-dev
    # the tools' Python tests: the system interpreter, sox (with Ogg Vorbis) and ImageMagick
    python3 sox libsox-fmt-base imagemagick
    # drawing without a GPU or a display: Mesa's software renderer, a virtual X server, fonts
    libgl1-mesa-dri libegl-mesa0 xvfb xauth fonts-dejavu-core
    # the web edition and its browser tests: the compiler, a browser, the page's server, and
    # fonttools, which cuts the interface font down for the page
    emscripten chromium nodejs python3 fonttools
)
# npm comes with some builds of node; Debian's own node needs the package.
if ! command -v npm >/dev/null 2>&1; then
    packages+=(npm)
fi

missing=()
for package in "${packages[@]}"; do
    status=$(dpkg-query -W -f='${Status}' "$package" 2>/dev/null || true)
    if [[ "$status" != "install ok installed" ]]; then
        missing+=("$package")
    fi
done

# The browser tests' one npm package, pinned by tests/web/package-lock.json. npm never fetches
# a browser: the tests drive Debian's chromium.
install_node_modules() {
    if [[ ! -d "$(dirname "$0")/../tests/web/node_modules/playwright-core" ]]; then
        (cd "$(dirname "$0")/../tests/web" && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund --loglevel=error)
    fi
}

if [[ ${#missing[@]} -eq 0 ]]; then
    install_node_modules
    exit 0
fi

if [[ "$(id -u)" -ne 0 ]]; then
    echo "install-deps: these Debian packages are missing: ${missing[*]}" >&2
    echo "install-deps: run this command again as root (e.g. with sudo), or install them with" >&2
    echo "  sudo apt-get update && sudo apt-get install ${missing[*]}" >&2
    exit 1
fi

echo "install-deps: installing ${missing[*]}"
export DEBIAN_FRONTEND=noninteractive
apt-get update
apt-get install -y --no-install-recommends "${missing[@]}"
install_node_modules
