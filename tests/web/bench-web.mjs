// make bench-web: the engine beside three.js InstancedMesh and a minimal raw WebGL2 loop
// on the same scene of N boxes, in one run, in Debian's Chromium (SwiftShader), uncapped.
//   node tests/web/bench-web.mjs [--n 10000,50000] [--still 10000] [--reps 3] [--size 720x1280]
//                                [--warm 2000] [--measure 4000] [--frames 15] [--out rows.jsonl]
//                                [--shot DIR] [--profile N] [--smoke]
// after tools/bench-web.sh has built bench/web into build/web/bench/web (TIDY_BENCH_WEB_DIR).
//
// Each run is a fresh browser on one page: moving boxes for every implementation at each
// --n, and the engine's boxes with nothing turning at each --still. The figure is the
// main-thread CPU time of a frame (update and GL submission, as each page times it),
// the median over the frames of a window (--measure ms and at least --frames frames)
// that starts after the warm-up, so the load frame and the shader compiles are never in
// it; the table gives the median of --reps runs. A timing never fails this script; --smoke (tiny scenes, short windows) fails
// only when a page does not load or reports no frames.
import { execFileSync } from 'node:child_process';
import fs from 'node:fs';
import http from 'node:http';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const here = path.dirname(fileURLToPath(import.meta.url));
const repo = path.resolve(here, '../..');
const argv = process.argv.slice(2);
const opt = (k, d) => {
  const i = argv.indexOf('--' + k);
  return i < 0 ? d : argv[i + 1];
};
const smoke = argv.includes('--smoke');
const list = (text) => (text ? String(text).split(',').filter(Boolean).map(Number) : []);
const movingNs = list(opt('n', smoke ? '64' : '10000,50000'));
const stillNs = list(opt('still', smoke ? '64' : '10000'));
const reps = +opt('reps', smoke ? 1 : 3);
const [W, H] = opt('size', '720x1280').split('x').map(Number);
const warm = +opt('warm', smoke ? 300 : 2000);
const measure = +opt('measure', smoke ? 700 : 4000);
const minFrames = +opt('frames', smoke ? 3 : 15);
const out = opt('out', null);
const shotDir = opt('shot', null);  // a picture of each page after its window
// --profile N: a CPU profile of each window, its N costliest functions by self time.
const profileTop = +opt('profile', 0);
const dir = process.env.TIDY_BENCH_WEB_DIR || path.join(repo, 'build/web/bench/web');
const threeDir = path.join(here, 'node_modules/three/build');

for (const need of [path.join(dir, 'boxes_bench.wasm'), path.join(dir, 'raw_cubes.wasm'), path.join(threeDir, 'three.module.js')])
  if (!fs.existsSync(need)) {
    console.error(`bench-web: ${need} is missing (run tools/bench-web.sh, which builds and installs it)`);
    process.exit(2);
  }

// The pages need cross-origin isolation for 5 us timers instead of 100 us.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm' };
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const [root, rel] = url.startsWith('/three/') ? [threeDir, url.slice(7)] : [dir, url.slice(1)];
  const file = path.resolve(root, rel);
  if (!file.startsWith(root + path.sep) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
    res.writeHead(404).end();
    return;
  }
  res.writeHead(200, {
    'Content-Type': types[path.extname(file)] || 'application/octet-stream',
    'Cross-Origin-Opener-Policy': 'same-origin',
    'Cross-Origin-Embedder-Policy': 'require-corp',
    'Cache-Control': 'no-store',
  });
  fs.createReadStream(file).pipe(res);
});
await new Promise((resolve) => server.listen(0, '127.0.0.1', resolve));
const base = `http://127.0.0.1:${server.address().port}`;

const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
  '--disable-background-networking', '--disable-component-update', '--disable-sync', '--disable-quic',
  '--disable-gpu-vsync', '--disable-frame-rate-limit'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const executablePath = execFileSync('bash', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim();

const median = (a) => {
  if (!a.length) return NaN;
  const s = [...a].sort((x, y) => x - y), m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// One fresh browser, one page, one window of frames.
async function run(impl, n, still) {
  const browser = await chromium.launch({ executablePath, headless: true, args });
  const row = { impl, n, still, w: W, h: H };
  try {
    const page = await browser.newPage({ viewport: { width: W, height: H }, deviceScaleFactor: 1 });
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));
    await page.goto(`${base}/${impl}.html?n=${n}&w=${W}&h=${H}${still ? '&still=1' : ''}`);
    await page.waitForFunction(() => window.__bench && window.__bench.ready, null, { timeout: 120000 });
    await page.waitForTimeout(warm);
    let cdp = null;
    if (profileTop) {
      cdp = await page.context().newCDPSession(page);
      await cdp.send('Profiler.enable');
      await cdp.send('Profiler.setSamplingInterval', { interval: 50 });
      await cdp.send('Profiler.start');
    }
    await page.evaluate(() => __benchStart());
    await page.waitForTimeout(measure);
    if (cdp) row.profile = selfTimes((await cdp.send('Profiler.stop')).profile, profileTop);
    // SwiftShader may take a second a frame on a busy machine: the window grows until
    // it holds enough frames for a median (or a minute has passed).
    await page.waitForFunction((k) => __bench.cpu.length >= k, minFrames, { timeout: 60000 }).catch(() => {});
    const r = await page.evaluate(() => __benchStop());
    if (shotDir) {
      fs.mkdirSync(shotDir, { recursive: true });
      await page.screenshot({ path: path.join(shotDir, `${impl}_${n}${still ? '_still' : ''}.png`) });
    }
    Object.assign(row, {
      frames: r.cpu.length,
      cpuMs: median(r.cpu),
      updateMs: median(r.upd),
      frameMs: median(r.ts.slice(1).map((t, i) => t - r.ts[i])),
      drawCalls: r.info.drawCalls,
      isolated: await page.evaluate(() => self.crossOriginIsolated),
      renderer: r.info.renderer,
      version: r.info.impl,
      errors: errors.slice(0, 5),
    });
  } catch (e) {
    row.error = String(e);
  } finally {
    await browser.close();
  }
  if (out) fs.appendFileSync(out, JSON.stringify(row) + '\n');
  return row;
}

// The costliest functions of a CPU profile by self time, as shares of the samples.
function selfTimes(profile, top) {
  const hits = new Map(), byId = new Map(profile.nodes.map((n) => [n.id, n]));
  // The browser's own time and idling between frames are left out: the shares are of
  // the page's work.
  const skip = new Set(['(program)', '(idle)', '(root)', '(garbage collector)']);
  let total = 0;
  for (const id of profile.samples) {
    const f = byId.get(id).callFrame;
    const name = f.functionName || `(${f.url.split('/').pop() || 'anonymous'})`;
    if (skip.has(name)) continue;
    hits.set(name, (hits.get(name) || 0) + 1);
    ++total;
  }
  return [...hits].sort((a, b) => b[1] - a[1]).slice(0, top).map(([name, n]) => `${(100 * n / total).toFixed(1).padStart(5)}% ${name}`);
}

const configs = [];
for (const n of movingNs) for (const impl of ['engine', 'three', 'raw']) configs.push({ impl, n, still: false });
for (const n of stillNs) configs.push({ impl: 'engine', n, still: true });

const rows = [];
try {
  // Repetitions go round the whole set, so a slow spell of the machine hits every cell.
  for (let rep = 1; rep <= reps; ++rep)
    for (const c of configs) {
      const row = await run(c.impl, c.n, c.still);
      rows.push(row);
      const what = `${c.impl.padEnd(6)} ${String(c.n).padStart(6)} ${c.still ? 'still ' : 'moving'}`;
      console.log(row.error ? `  run ${rep}: ${what}  ERROR ${row.error.slice(0, 200)}`
        : `  run ${rep}: ${what}  cpu ${row.cpuMs.toFixed(3)} ms  update ${row.updateMs.toFixed(3)} ms  ` +
          `frame ${row.frameMs.toFixed(2)} ms  ${row.frames} frames${row.errors.length ? '  page errors: ' + row.errors.join(' | ') : ''}`);
      if (row.profile) console.log(row.profile.map((l) => '      ' + l).join('\n'));
    }
} finally {
  server.close();
}

const cell = (impl, n, still) => median(rows.filter((r) => !r.error && r.frames > 0 && r.impl === impl && r.n === n &&
  r.still === still).map((r) => r.cpuMs));
const ms = (v) => (Number.isFinite(v) ? v.toFixed(3) : 'n/a');
const x = (a, b) => (Number.isFinite(a) && Number.isFinite(b) && b > 0 ? (a / b).toFixed(2) + 'x' : 'n/a');
const verdict = (ok) => (ok ? 'meets' : 'misses');
const sample = rows.find((r) => r.renderer);
console.log(`\nMain-thread CPU per frame, ms (median of ${reps} run(s), each the median frame of ${measure} ms and ${minFrames}+ frames after ${warm} ms;` +
  ` ${W}x${H}, uncapped; ${sample ? sample.renderer + ', ' + sample.version : ''})`);
console.log('| boxes | engine | three.js InstancedMesh | raw wasm WebGL2 | engine / three | engine / raw | goal (<= 0.5x three, <= 1.5x raw) |');
console.log('|---|---|---|---|---|---|---|');
for (const n of movingNs) {
  const e = cell('engine', n, false), t = cell('three', n, false), r = cell('raw', n, false);
  console.log(`| ${n} moving | ${ms(e)} | ${ms(t)} | ${ms(r)} | ${x(e, t)} | ${x(e, r)} | ${verdict(e <= 0.5 * t && e <= 1.5 * r)} |`);
}
for (const n of stillNs) {
  const e = cell('engine', n, true);
  console.log(`| ${n} still | ${ms(e)} | | | | | ${verdict(e < 0.2)} (< 0.2 ms) |`);
}

if (smoke) {
  const bad = configs.filter((c) => !Number.isFinite(cell(c.impl, c.n, c.still)));
  if (bad.length) {
    console.error('bench-web smoke: no frames from ' + bad.map((c) => `${c.impl} ${c.n}${c.still ? ' still' : ''}`).join(', '));
    for (const r of rows) if (r.error || (r.errors && r.errors.length)) console.error('  ' + (r.error || r.errors.join(' | ')));
    process.exit(1);
  }
  console.log('bench-web smoke: every page loaded and reported frames');
}
