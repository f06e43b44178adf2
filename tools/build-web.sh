#!/usr/bin/env bash
# Builds the browser version into build/web/apps/web and prints its size (gzipped).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten works from its frozen prebuilt cache; a custom cache breaks it.
unset EM_CACHE
cmake --preset web >/dev/null
cmake --build --preset web --target tidyisles_web -j "${JOBS:-$(nproc)}"
out=build/web/apps/web
total=0
for f in tidyisles.wasm tidyisles.js tidyisles.data; do
  [ -f "$out/$f" ] || { echo "build-web: $out/$f is missing" >&2; exit 1; }
  size=$(gzip -9 -c "$out/$f" | wc -c)
  total=$((total + size))
  printf '  %-16s %8d bytes gzipped\n' "$f" "$size"
done
printf '  %-16s %8d bytes gzipped\n' "total" "$total"
