#!/usr/bin/env bash
# Serves the browser version: tools/serve-web.sh [--lan] [--port N] [--dir DIR] [--no-build]
#   default: builds it, then serves build/web/apps/web on http://127.0.0.1:8080/
#   --lan    listens on every interface, so a phone on the same network can open it
# The server sends the cross-origin isolation headers the game's precise timers need.
set -euo pipefail
cd "$(dirname "$0")/.."
host=127.0.0.1 port=8080 dir=build/web/apps/web build=1
while (($#)); do
  case "$1" in
    --lan) host=0.0.0.0 ;;
    --port) port="${2:?--port needs a number}"; shift ;;
    --dir) dir="${2:?--dir needs a folder}"; shift ;;
    --no-build) build=0 ;;
    *) echo "serve-web: unknown option $1" >&2; exit 64 ;;
  esac
  shift
done
[[ "$port" =~ ^[0-9]+$ ]] || { echo "serve-web: --port wants a number, got $port" >&2; exit 64; }
((build)) && bash tools/build-web.sh
[ -f "$dir/index.html" ] || { echo "serve-web: no web build in $dir" >&2; exit 1; }
exec node - "$dir" "$host" "$port" <<'JS'
const http = require('http');
const fs = require('fs');
const path = require('path');
const os = require('os');
const [root, host, port] = process.argv.slice(2);
const base = fs.realpathSync(root);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};
function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text);
}
const server = http.createServer((req, res) => {
  if (req.method !== 'GET' && req.method !== 'HEAD') return send(res, 405, 'Method not allowed');
  let name;
  try {
    name = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  } catch (e) {
    return send(res, 400, 'Bad request');
  }
  if (name.endsWith('/')) name += 'index.html';
  // Only files inside the served folder, whatever the path says.
  const file = path.resolve(base, '.' + path.posix.normalize('/' + name));
  let real;
  try {
    real = fs.realpathSync(file);
  } catch (e) {
    return send(res, 404, 'Not found');
  }
  if (real !== base && !real.startsWith(base + path.sep)) return send(res, 404, 'Not found');
  fs.stat(real, (err, stat) => {
    if (err || !stat.isFile()) return send(res, 404, 'Not found');
    res.writeHead(200, {
      'Content-Type': types[path.extname(real)] || 'application/octet-stream',
      'Content-Length': stat.size,
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin',
      'Cache-Control': 'no-cache',
      'X-Content-Type-Options': 'nosniff',
    });
    if (req.method === 'HEAD') return res.end();
    fs.createReadStream(real).pipe(res);
  });
});
server.on('error', (e) => {
  console.error(`serve-web: can't listen on ${host}:${port}: ${e.message}`);
  process.exit(1);
});
server.listen(Number(port), host, () => {
  const actual = server.address().port;
  console.log(`Tidy Isles is served at http://127.0.0.1:${actual}/`);
  if (host === '0.0.0.0') {
    for (const list of Object.values(os.networkInterfaces()))
      for (const a of list || []) if (a.family === 'IPv4' && !a.internal) console.log(`  on the network: http://${a.address}:${actual}/`);
  }
  console.log('Press Ctrl+C to stop.');
});
JS
