#!/usr/bin/env bash
# Builds the browser version into build/web/apps/web, writes each file's brotli (.br)
# and gzip (.gz) copies beside it for tools/serve-web.sh, and prints the sizes against
# the budget (tools/web-size.mjs; tools/test-extra.sh fails the tests when over).
set -euo pipefail
cd "$(dirname "$0")/.."
export NODE_PATH=/usr/share/nodejs
# Debian's emscripten works from its frozen prebuilt cache; a custom cache breaks it.
unset EM_CACHE
cmake --preset web >/dev/null
cmake --build --preset web --target tidyisles_web -j "${JOBS:-$(nproc)}"
out=build/web/apps/web
for f in tidyisles.wasm tidyisles.js tidyisles.data; do
  [ -f "$out/$f" ] || { echo "build-web: $out/$f is missing" >&2; exit 1; }
done
node - "$out" <<'JS'
const fs = require('fs');
const path = require('path');
const zlib = require('zlib');
const dir = process.argv[2];
const names = ['tidyisles.wasm', 'tidyisles.js', 'tidyisles.data', 'index.html', 'page.js', 'page-texts.js', 'style.css',
  'sw.js', 'manifest.webmanifest', 'icon.svg', 'icon-maskable.png', 'apple-touch-icon.png'];
for (const name of names) {
  const file = path.join(dir, name);
  if (!fs.existsSync(file)) continue;
  const raw = fs.readFileSync(file);
  const g = zlib.gzipSync(raw, { level: 9 });
  const b = zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 11,
    [zlib.constants.BROTLI_PARAM_SIZE_HINT]: raw.length } });
  fs.writeFileSync(file + '.gz', g);
  fs.writeFileSync(file + '.br', b);
}
JS
node tools/web-size.mjs "$out" --report
