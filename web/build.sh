#!/usr/bin/env bash
# Builds the page into DIR (build-web by default): the library, the demo and
# the script interpreter compiled to WebAssembly by emscripten in a CMake tree
# of its own beside DIR, DIR-cmake, and index.html with what it loads in DIR.
# DIR holds the site alone, so that serving it publishes nothing else.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
site="${1:-$root/build-web}"
mkdir -p "$site"
site="$(cd "$site" && pwd)"
tree="$site-cmake"
# The tree used to live inside the site.
if [[ -f $site/cmake/CMakeCache.txt ]]; then
  rm -rf "$site/cmake"
fi

if ! command -v emcmake >/dev/null; then
  echo "web/build.sh: emcmake not found; scripts/setup.sh installs emscripten" >&2
  exit 1
fi
# Debian's emscripten finds its own JavaScript modules only through NODE_PATH.
export NODE_PATH="/usr/share/nodejs${NODE_PATH:+:$NODE_PATH}"

generator=()
command -v ninja >/dev/null && generator=(-G Ninja)
if [[ ! -f $tree/CMakeCache.txt ]]; then
  emcmake cmake -S "$root" -B "$tree" "${generator[@]}" \
    -DCMAKE_BUILD_TYPE=Release -DCMAKE_CXX_FLAGS=-fexceptions \
    -DPOPWIN_BUILD_TESTS=OFF -DPOPWIN_BUILD_BENCH=OFF -DPOPWIN_WEB_SITE_DIR="$site"
fi
cmake --build "$tree" -j "${WEB_JOBS:-2}"
echo "web/build.sh: the page is $site/index.html"
