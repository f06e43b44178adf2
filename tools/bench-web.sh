#!/usr/bin/env bash
# make bench-web: builds the browser benchmark (bench/web: the engine's boxes, the raw
# WebGL2 loop and the game's dense level 1, with the pages that run them and three.js)
# and times it in headless Chromium against three.js, printing the ratios. Options go to
# tests/web/bench-web.mjs (e.g. --reps 5, --n 10000, --smoke; --level times the dense
# level 1 in the browser beside the native build's bench/level_bench, built here too).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten works from its frozen prebuilt cache; a custom cache breaks it.
unset EM_CACHE
cmake --preset web >/dev/null
cmake --build --preset web --target boxes_bench raw_cubes level_bench -j "${JOBS:-4}" >/dev/null
if [[ " $* " == *" --level "* ]]; then
  cmake --preset release >/dev/null
  cmake --build --preset release --target level_bench -j "${JOBS:-4}" >/dev/null
fi
[ -d tests/web/node_modules/three ] && [ -d tests/web/node_modules/playwright-core ] ||
  (cd tests/web && npm install --no-audit --no-fund --silent)
exec node tests/web/bench-web.mjs "$@"
