#!/usr/bin/env bash
# make bench-web: builds the browser benchmark (bench/web: the engine's boxes and the raw
# WebGL2 loop, with the pages that run them and three.js) and times it in headless
# Chromium against three.js, printing the ratios. Options go to tests/web/bench-web.mjs
# (e.g. --reps 5, --n 10000, --smoke).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten works from its frozen prebuilt cache; a custom cache breaks it.
unset EM_CACHE
cmake --preset web >/dev/null
cmake --build --preset web --target boxes_bench raw_cubes -j "${JOBS:-4}" >/dev/null
[ -d tests/web/node_modules/three ] && [ -d tests/web/node_modules/playwright-core ] ||
  (cd tests/web && npm install --no-audit --no-fund --silent)
exec node tests/web/bench-web.mjs "$@"
