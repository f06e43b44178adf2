// Frame CPU time in the browser for 1,000, 10,000 and 50,000 instanced pieces:
//   node tests/web/bench.mjs [counts...]      (after tools/build-web.sh)
// Main-thread time of the game's frame (engine frame plus WebGL submission), with vsync
// and the frame-rate limit off: the mean over a window of frames that starts after a
// warm-up, timed from the page's running totals, so the load frame, the first uploads
// and the shader compiles are never in it. SwiftShader draws on the CPU in another
// process, so its time is not in these figures. (make bench-web compares the engine
// with three.js.)
import { spawn, execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const repo = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../..');
const counts = process.argv.slice(2).map(Number).filter((n) => n > 0);
if (!counts.length) counts.push(1000, 10000, 50000);

const server = spawn('bash', [path.join(repo, 'tools/serve-web.sh'), '--no-build', '--port', '0', '--dir', process.env.TIDY_WEB_DIR || path.join(repo, 'build/web/apps/web')]);
const url = await new Promise((resolve, reject) => {
  let out = '';
  server.stdout.on('data', (d) => {
    out += d;
    const m = /http:\/\/127\.0\.0\.1:\d+\//.exec(out);
    if (m) resolve(m[0]);
  });
  server.on('exit', () => reject(new Error('the server stopped: ' + out)));
});
const profile = mkdtempSync(path.join(tmpdir(), 'tidy-bench-'));
const args = ['--disable-gpu', '--use-angle=swiftshader', '--enable-unsafe-swiftshader', '--no-first-run',
  '--disable-background-networking', '--disable-gpu-vsync', '--disable-frame-rate-limit'];
if (process.getuid && process.getuid() === 0) args.push('--no-sandbox');
const browser = await chromium.launchPersistentContext(profile, {
  executablePath: execFileSync('bash', ['-c', 'command -v chromium'], { encoding: 'utf8' }).trim(),
  headless: true, args, viewport: { width: 390, height: 844 }, deviceScaleFactor: 1,
});
try {
  console.log('pieces   frame CPU (ms)   of it WebGL (ms)   draw calls   frames');
  for (const n of counts) {
    const page = await browser.newPage();
    await page.goto(`${url}?bench=${n}`);
    await page.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount > 30, null, { timeout: 180000 });
    await page.waitForTimeout(1000);
    const totals = () => page.evaluate(() => ({ cpu: tidyTest.cpuTotalMs, gl: tidyTest.drawTotalMs, calls: tidyTest.drawCalls,
      frames: tidyTest.frameCount }));
    const a = await totals();
    await page.waitForTimeout(3000);
    const b = await totals();
    const frames = b.frames - a.frames;
    const cpu = (b.cpu - a.cpu) / frames, gl = (b.gl - a.gl) / frames;
    console.log(`${String(n).padStart(6)}   ${cpu.toFixed(2).padStart(14)}   ${gl.toFixed(2).padStart(16)}   ${String(b.calls).padStart(10)}   ${frames}`);
    await page.close();
  }
} finally {
  await browser.close();
  server.kill();
  rmSync(profile, { recursive: true, force: true });
}
