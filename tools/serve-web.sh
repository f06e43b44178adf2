#!/usr/bin/env bash
# Serves the browser version: tools/serve-web.sh [--lan] [--port N] [--dir DIR] [--no-build]
#   default: builds it, then serves build/web/apps/web on http://127.0.0.1:8080/
#   --lan    listens on every interface, so a phone on the same network can open it
# The server sends the cross-origin isolation headers the game's precise timers need,
# and each file compressed as the browser accepts it: brotli or gzip, from the .br/.gz
# files tools/build-web.sh writes beside them (compressed here once if missing or
# stale), with an ETag so a revalidation (the service worker's update) costs a 304.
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
const zlib = require('zlib');
const [root, host, port] = process.argv.slice(2);
const base = fs.realpathSync(root);
const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript; charset=utf-8', '.css': 'text/css; charset=utf-8',
  '.wasm': 'application/wasm', '.data': 'application/octet-stream', '.svg': 'image/svg+xml',
  '.webmanifest': 'application/manifest+json', '.png': 'image/png', '.json': 'application/json',
};
const compressible = new Set(['.html', '.js', '.css', '.wasm', '.data', '.svg', '.webmanifest', '.json']);
const made = new Map();  // file + encoding -> {mtimeMs, bytes}: compressed here
function send(res, status, text) {
  res.writeHead(status, { 'Content-Type': 'text/plain; charset=utf-8' });
  res.end(text);
}
function accepted(req) {
  const header = String(req.headers['accept-encoding'] || '');
  const list = header.split(',').map((p) => p.trim().split(';'));
  const ok = (name) => list.some(([n, q]) => n.trim() === name && !/q=0(\.0*)?$/.test((q || '').trim()));
  return ['br', 'gzip'].filter(ok);
}
// The body for one encoding: the precompressed file when it is at least as new as the
// original, else compressed now and kept.
function compressed(file, stat, encoding) {
  const side = file + (encoding === 'br' ? '.br' : '.gz');
  try {
    const s = fs.statSync(side);
    if (s.mtimeMs >= stat.mtimeMs) return { path: side, size: s.size };
  } catch (e) { /* none beside it */ }
  const key = file + '|' + encoding;
  let hit = made.get(key);
  if (!hit || hit.mtimeMs !== stat.mtimeMs) {
    const raw = fs.readFileSync(file);
    const bytes = encoding === 'br'
      ? zlib.brotliCompressSync(raw, { params: { [zlib.constants.BROTLI_PARAM_QUALITY]: 9 } })
      : zlib.gzipSync(raw, { level: 9 });
    hit = { mtimeMs: stat.mtimeMs, bytes };
    made.set(key, hit);
  }
  return { bytes: hit.bytes, size: hit.bytes.length };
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
    const ext = path.extname(real);
    const encoding = compressible.has(ext) ? accepted(req)[0] : undefined;
    const etag = `"${stat.size.toString(36)}-${Math.floor(stat.mtimeMs).toString(36)}${encoding ? '-' + encoding : ''}"`;
    const headers = {
      'Content-Type': types[ext] || 'application/octet-stream',
      'Cross-Origin-Opener-Policy': 'same-origin',
      'Cross-Origin-Embedder-Policy': 'require-corp',
      'Cross-Origin-Resource-Policy': 'same-origin',
      'Cache-Control': 'no-cache',
      'ETag': etag,
      'Last-Modified': stat.mtime.toUTCString(),
      'X-Content-Type-Options': 'nosniff',
    };
    if (compressible.has(ext)) headers['Vary'] = 'Accept-Encoding';
    const match = String(req.headers['if-none-match'] || '').split(',').map((t) => t.trim().replace(/^W\//, ''));
    if (match.includes(etag)) {
      res.writeHead(304, headers);
      return res.end();
    }
    let body;
    try {
      body = encoding ? compressed(real, stat, encoding) : { path: real, size: stat.size };
    } catch (e) {
      return send(res, 500, 'Could not read the file');
    }
    if (encoding) headers['Content-Encoding'] = encoding;
    headers['Content-Length'] = body.size;
    res.writeHead(200, headers);
    if (req.method === 'HEAD') return res.end();
    if (body.bytes) return res.end(body.bytes);
    fs.createReadStream(body.path).pipe(res);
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
