// make bench-web: the engine beside three.js InstancedMesh and a minimal raw WebGL2 loop
// on the same scene of N boxes, in one run, in Debian's Chromium (SwiftShader), uncapped.
//   node tests/web/bench-web.mjs [--n 10000,50000] [--still 10000] [--reps 3] [--size 720x1280]
//                                [--warm 2000] [--measure 4000] [--frames 15] [--out rows.jsonl]
//                                [--shot DIR] [--profile N] [--smoke] [--level]
//                                [--variant NAME=DIR,...] [--glcount]
// after tools/bench-web.sh has built bench/web into build/web/bench/web (TIDY_BENCH_WEB_DIR).
//
// --level [--level-modes collect,idle,bare] [--level-warm-frames 600] [--level-frames 60]
// [--level-hot]: level 1 with some 20,000 pieces (bench/web/LevelBench.cpp) instead of the
// boxes (unless --n or --still are given too): the game's frame while the bot collects,
// and left alone, in the browser beside the same frames natively (bench/level_bench's
// median frame, TIDY_LEVEL_BENCH, run in the same run), with their ratios. Each
// animation frame runs one game frame and one draw, as the game does; --level-hot runs
// game frames back to back between draws instead (1200 of them by default).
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
const level = argv.includes('--level') || smoke;
const boxes = !argv.includes('--level') || argv.includes('--n') || argv.includes('--still');
const list = (text) => (text ? String(text).split(',').filter(Boolean).map(Number) : []);
const movingNs = boxes ? list(opt('n', smoke ? '64' : '10000,50000')) : [];
const stillNs = boxes ? list(opt('still', smoke ? '64' : '10000')) : [];
// The level's frames before its window, as bench/level_bench lets the bot play them.
const levelWarmFrames = +opt('level-warm-frames', smoke ? 30 : 600);
// The level's window: as many frames as bench/level_bench times.
const levelHot = argv.includes('--level-hot');
const levelFrames = +opt('level-frames', smoke ? 10 : levelHot ? 1200 : 60);
const levelNative = process.env.TIDY_LEVEL_BENCH || path.join(repo, 'build/release/bench/level_bench');
const reps = +opt('reps', smoke ? 1 : 3);
const [W, H] = opt('size', '720x1280').split('x').map(Number);
const warm = +opt('warm', smoke ? 300 : 2000);
const measure = +opt('measure', smoke ? 700 : 4000);
const minFrames = +opt('frames', smoke ? 3 : 15);
const out = opt('out', null);
const shotDir = opt('shot', null);  // a picture of each page after its window
// --profile N: a CPU profile of each window, its N costliest functions by self time.
const profileTop = +opt('profile', 0);
// --glcount: the WebGL calls each page makes per frame, by name (timings then include the
// counting wrapper).
const glcount = argv.includes('--glcount');
const dir = process.env.TIDY_BENCH_WEB_DIR || path.join(repo, 'build/web/bench/web');
// --variant NAME=DIR: another build of the engine's boxes page (other compiler flags),
// timed in the same run as engine:NAME, so flag changes compare within one run.
const variants = new Map(String(opt('variant', '')).split(',').filter(Boolean).map((v) => {
  const [name, d] = v.split('=');
  return [name, path.resolve(d)];
}));
const threeDir = path.join(here, 'node_modules/three/build');

for (const need of [path.join(dir, 'boxes_bench.wasm'), path.join(dir, 'raw_cubes.wasm'), path.join(dir, 'level_bench.wasm'),
  path.join(threeDir, 'three.module.js'), ...[...variants.values()].map((d) => path.join(d, 'boxes_bench.wasm'))])
  if (!fs.existsSync(need)) {
    console.error(`bench-web: ${need} is missing (run tools/bench-web.sh, which builds and installs it)`);
    process.exit(2);
  }

// The pages need cross-origin isolation for 5 us timers instead of 100 us.
const types = { '.html': 'text/html', '.js': 'text/javascript', '.wasm': 'application/wasm', '.data': 'application/octet-stream' };
const server = http.createServer((req, res) => {
  const url = decodeURIComponent(new URL(req.url, 'http://x').pathname);
  const variant = /^\/v\/([^/]+)\/(.*)$/.exec(url);
  const [root, rel] = url.startsWith('/three/') ? [threeDir, url.slice(7)]
    : variant && variants.has(variant[1]) ? [variants.get(variant[1]), variant[2]] : [dir, url.slice(1)];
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

const ms = (v) => (Number.isFinite(v) ? v.toFixed(3) : 'n/a');
const median = (a) => {
  if (!a || !a.length) return NaN;
  const s = [...a].sort((x, y) => x - y), m = s.length >> 1;
  return s.length % 2 ? s[m] : (s[m - 1] + s[m]) / 2;
};

// One fresh browser, one page, one window of frames.
async function run(impl, n, still, query = '') {
  const browser = await chromium.launch({ executablePath, headless: true, args });
  const row = { impl, n, still, w: W, h: H, query };
  try {
    const page = await browser.newPage({ viewport: { width: W, height: H }, deviceScaleFactor: 1 });
    const errors = [];
    page.on('console', (m) => m.type() === 'error' && errors.push(m.text()));
    page.on('pageerror', (e) => errors.push(e.message));
    const [kind, variant] = impl.split(':');
    const pagePath = variant ? `v/${variant}/${kind}` : kind;
    await page.goto(`${base}/${pagePath}.html?n=${n}&w=${W}&h=${H}${still ? '&still=1' : ''}${glcount ? '&glcount=1' : ''}${query}`);
    // The level page is ready after its warm-up frames, which take a while in SwiftShader.
    await page.waitForFunction(() => window.__bench && window.__bench.ready, null, { timeout: 300000 });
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
    // The level page's profile is of the game's frame: the bot's choice, outside the
    // timing, would fill it. The engine's frame may be inlined into the page's, so it is
    // the page's frame without the bot's functions; a few of the bot's helpers still
    // show where a sampled stack is cut short.
    if (cdp) row.profile = selfTimes((await cdp.send('Profiler.stop')).profile, profileTop, impl === 'level' ?
      { under: /Engine::Frame\(|LevelBench::GameFrame\(/, without: /^tidy::Autoplay::|LevelBench::BotInput\(/ } : null);
    // SwiftShader may take a second a frame on a busy machine: the window grows until
    // it holds enough frames for a median (or a minute has passed).
    await page.waitForFunction((k) => __bench.cpu.length >= k, impl === 'level' ? levelFrames : minFrames,
      { timeout: impl === 'level' ? 300000 : 60000 }).catch(() => {});
    const r = await page.evaluate(() => __benchStop());
    if (shotDir) {
      fs.mkdirSync(shotDir, { recursive: true });
      await page.screenshot({ path: path.join(shotDir, `${impl.replace(':', '-')}_${n}${still ? '_still' : ''}.png`) });
    }
    Object.assign(row, {
      frames: r.cpu.length,
      cpuMs: median(r.cpu),
      updateMs: median(r.upd),
      frameMs: median(r.ts.slice(1).map((t, i) => t - r.ts[i])),
      extraMs: median(r.extra),
      drawMs: median(r.draw),
      pieces: r.info.pieces,
      drawCalls: r.info.drawCalls,
      isolated: await page.evaluate(() => self.crossOriginIsolated),
      renderer: r.info.renderer,
      version: r.info.impl,
      errors: errors.slice(0, 5),
    });
    if (r.glCalls && r.cpu.length)
      row.glPerFrame = Object.entries(r.glCalls).map(([k, v]) => [k, v / r.cpu.length]).sort((a, b) => b[1] - a[1]);
  } catch (e) {
    row.error = String(e);
  } finally {
    await browser.close();
  }
  if (out) fs.appendFileSync(out, JSON.stringify(row) + '\n');
  return row;
}

// The costliest functions of a CPU profile by self time, as shares of the samples.
// With `only`, only samples taken inside a function whose name matches only.under, and
// in none matching only.without, count.
function selfTimes(profile, top, only = null) {
  const hits = new Map(), byId = new Map(profile.nodes.map((n) => [n.id, n]));
  const parent = new Map();
  for (const n of profile.nodes) for (const c of n.children || []) parent.set(c, n.id);
  const counted = (id) => {
    let under = false;
    for (let at = id; at !== undefined; at = parent.get(at)) {
      const name = byId.get(at).callFrame.functionName;
      if (only.without.test(name)) return false;
      under = under || only.under.test(name);
    }
    return under;
  };
  // The browser's own time and idling between frames are left out: the shares are of
  // the page's work.
  const skip = new Set(['(program)', '(idle)', '(root)', '(garbage collector)']);
  let total = 0;
  for (const id of profile.samples) {
    const f = byId.get(id).callFrame;
    const name = f.functionName || `(${f.url.split('/').pop() || 'anonymous'})`;
    if (skip.has(name) || (only && !counted(id))) continue;
    hits.set(name, (hits.get(name) || 0) + 1);
    ++total;
  }
  return [...hits].sort((a, b) => b[1] - a[1]).slice(0, top).map(([name, n]) => `${(100 * n / total).toFixed(1).padStart(5)}% ${name}`);
}

const configs = [];
const engines = ['engine', ...[...variants.keys()].map((v) => 'engine:' + v)];
for (const n of movingNs) for (const impl of [...engines, 'three', 'raw']) configs.push({ impl, n, still: false });
for (const n of stillNs) for (const impl of engines) configs.push({ impl, n, still: true });
// The level: collecting, left alone, and left alone with a bare meadow (a smoke run
// only collects).
const levelModes = level ? String(opt('level-modes', smoke ? 'collect' : 'collect,idle,bare')).split(',') : [];
for (const mode of levelModes) configs.push({ impl: 'level', n: 0, still: mode !== 'collect', mode });
const nativeModes = { collect: 'BM_Level1Dense', idle: 'BM_Level1DenseIdle', bare: 'BM_Level1BareIdle' };

// The same frames natively: bench/level_bench's median frames, in ms, by mode.
function runNative() {
  if (!fs.existsSync(levelNative)) return { error: `${levelNative} is missing (cmake --build --preset release --target level_bench)` };
  try {
    const filter = `^(${Object.values(nativeModes).join('|')})/`;
    const text = execFileSync(levelNative, [`--benchmark_filter=${filter}`, '--benchmark_format=json'],
      { encoding: 'utf8', maxBuffer: 1 << 24, stdio: ['ignore', 'pipe', 'ignore'] });
    const byName = new Map(JSON.parse(text).benchmarks.map((b) => [b.name.split('/')[0], b]));
    const row = {};
    for (const [mode, name] of Object.entries(nativeModes))
      if (byName.has(name)) row[mode] = { ms: byName.get(name).median_us / 1000, pieces: byName.get(name).pieces };
    return row;
  } catch (e) {
    return { error: String(e).slice(0, 300) };
  }
}

const rows = [];
const natives = [];
try {
  // Repetitions go round the whole set, so a slow spell of the machine hits every cell.
  for (let rep = 1; rep <= reps; ++rep) {
    if (level && !smoke) {
      const native = runNative();
      natives.push(native);
      console.log(native.error ? `  run ${rep}: native level  ERROR ${native.error}` : `  run ${rep}: native level  ` +
        Object.entries(native).map(([mode, v]) => `${mode} ${v.ms.toFixed(3)} ms`).join('  '));
    }
    for (const c of configs) {
      const query = c.mode ? `&level=${c.mode}&warmFrames=${levelWarmFrames}&frames=${levelFrames}${levelHot ? '&paced=0' : ''}` : '';
      const row = await run(c.impl, c.n, c.still, query);
      row.mode = c.mode;
      rows.push(row);
      const what = c.mode ? `level  ${c.mode.padEnd(13)}` : `${c.impl.padEnd(Math.max(6, ...engines.map((e) => e.length)))} ${String(c.n).padStart(6)} ${c.still ? 'still ' : 'moving'}`;
      const more = c.mode ? `  GL ${ms(row.drawMs)} ms  bot ${ms(row.extraMs)} ms  ${row.pieces} pieces` : '';
      console.log(row.error ? `  run ${rep}: ${what}  ERROR ${row.error.slice(0, 200)}`
        : `  run ${rep}: ${what}  cpu ${row.cpuMs.toFixed(3)} ms  update ${row.updateMs.toFixed(3)} ms  ` +
          `frame ${row.frameMs.toFixed(2)} ms  ${row.frames} frames${more}${row.errors.length ? '  page errors: ' + row.errors.join(' | ') : ''}`);
      if (row.profile) console.log(row.profile.map((l) => '      ' + l).join('\n'));
      if (row.glPerFrame) console.log(`      GL calls per frame: ${row.glPerFrame.reduce((a, [, v]) => a + v, 0).toFixed(1)}: ` +
        row.glPerFrame.map(([k, v]) => `${k} ${+v.toFixed(2)}`).join(', '));
    }
  }
} finally {
  server.close();
}

const good = (r) => !r.error && r.frames > 0;
const cellOf = (impl, n, still, key = 'cpuMs', mode = undefined) =>
  median(rows.filter((r) => good(r) && r.impl === impl && r.n === n && r.still === still && r.mode === mode).map((r) => r[key]));
const cell = (impl, n, still) => cellOf(impl, n, still);
const x = (a, b) => (Number.isFinite(a) && Number.isFinite(b) && b > 0 ? (a / b).toFixed(2) + 'x' : 'n/a');
const verdict = (ok) => (ok ? 'meets' : 'misses');
const judge = (value, ok) => (Number.isFinite(value) ? verdict(ok) : 'n/a');
const sample = rows.find((r) => r.renderer);
const setting = `${W}x${H}, uncapped; ${sample ? sample.renderer + ', ' + sample.version : ''}`;
if (movingNs.length || stillNs.length) {
  console.log(`\nMain-thread CPU per frame, ms (median of ${reps} run(s), each the median frame of ${measure} ms and ${minFrames}+ frames after ${warm} ms;` +
    ` ${setting})`);
  console.log('| boxes | engine | three.js InstancedMesh | raw wasm WebGL2 | engine / three | engine / raw | goal (<= 0.5x three, <= 1.5x raw) |');
  console.log('|---|---|---|---|---|---|---|');
  const label = (impl) => (impl === 'engine' ? '' : ` (${impl.slice(7)})`);
  for (const n of movingNs)
    for (const impl of engines) {
      const e = cell(impl, n, false), t = cell('three', n, false), r = cell('raw', n, false);
      console.log(`| ${n} moving${label(impl)} | ${ms(e)} | ${ms(t)} | ${ms(r)} | ${x(e, t)} | ${x(e, r)} | ` +
        `${verdict(e <= 0.5 * t && e <= 1.5 * r)} |`);
    }
  for (const n of stillNs)
    for (const impl of engines) {
      const e = cell(impl, n, true);
      console.log(`| ${n} still${label(impl)} | ${ms(e)} | | | | | ${verdict(e < 0.2)} (< 0.2 ms) |`);
    }
  // Uncapped, a frame starts when SwiftShader has rasterised the last one on the CPU, so
  // the interval between frames is the GPU's work.
  if (movingNs.length) {
    console.log(`\nFrame interval, ms: the GPU's work under SwiftShader (same runs)`);
    console.log('| boxes | engine | three.js InstancedMesh | raw wasm WebGL2 | engine / three | engine / raw | goal (<= 1.0x three) |');
    console.log('|---|---|---|---|---|---|---|');
    for (const n of movingNs)
      for (const impl of engines) {
        const e = cellOf(impl, n, false, 'frameMs'), t = cellOf('three', n, false, 'frameMs');
        const r = cellOf('raw', n, false, 'frameMs');
        console.log(`| ${n} moving${label(impl)} | ${ms(e)} | ${ms(t)} | ${ms(r)} | ${x(e, t)} | ${x(e, r)} | ${judge(e, e <= t)} |`);
      }
  }
}

if (level) {
  const game = (mode, key = 'updateMs') => cellOf('level', 0, mode !== 'collect', key, mode);
  const native = (mode) => median(natives.filter((n) => !n.error && n[mode]).map((n) => n[mode].ms));
  const pieces = (mode) => (rows.find((r) => good(r) && r.mode === mode) || {}).pieces;
  console.log(`\nLevel 1, its meadow dense (${pieces('idle') || pieces('collect') || '?'} pieces): the game's frame, ms (engine.Frame at 1/60 s, ` +
    `GL submission and the bot's choice outside it; ${levelHot ? 'back to back between draws' : 'one game frame and one draw an animation frame'}; ` +
    `the median of ${levelFrames} frames after ${levelWarmFrames} frames and the laying out, ` +
    `median of ${reps} run(s); browser ${setting})`);
  console.log('| level 1 | native | browser | browser / native | browser GL submission | browser bot | goal |');
  console.log('|---|---|---|---|---|---|---|');
  for (const mode of levelModes) {
    const n = native(mode), b = game(mode);
    const goal = mode === 'collect' ? `${judge(n, n < 1)} (native < 1 ms), ${judge(n + b, b <= 2 * n)} (browser <= 2x native)` : '';
    const what = { collect: 'bot collecting', idle: 'left alone', bare: 'bare meadow, left alone' }[mode];
    console.log(`| ${what} | ${ms(n)} | ${ms(b)} | ${x(b, n)} | ${ms(game(mode, 'drawMs'))} | ${mode === 'collect' ? ms(game(mode, 'extraMs')) : ''} | ${goal} |`);
  }
  if (levelModes.includes('bare')) {
    const n = native('idle') - native('bare'), b = game('idle') - game('bare');
    console.log(`| pieces nobody touches (left alone - bare) | ${ms(n)} | ${ms(b)} | ${n > 0 && b > 0 ? x(b, n) : ''} | | | ` +
      `${judge(n, n < 0.1)} (native < 0.1 ms), ${judge(b, b < 0.3)} (browser < 0.3 ms) |`);
  }
}

if (smoke) {
  const bad = configs.filter((c) => !Number.isFinite(cellOf(c.impl, c.n, c.still, 'cpuMs', c.mode)));
  if (bad.length) {
    console.error('bench-web smoke: no frames from ' + bad.map((c) => `${c.impl} ${c.mode || c.n}${c.still ? ' still' : ''}`).join(', '));
    for (const r of rows) if (r.error || (r.errors && r.errors.length)) console.error('  ' + (r.error || r.errors.join(' | ')));
    process.exit(1);
  }
  console.log('bench-web smoke: every page loaded and reported frames');
}
