// A person's trial of the browser version by touch, on a phone-sized page in Debian's
// Chromium: one step per line, from a file or typed (or piped) as you go, so a trial can
// be steered while looking at its screenshots and rerun later from the log it writes.
//   node tools/touch-trial.mjs [--steps FILE] [--out DIR] [--url URL | --dir DIR] [--fresh]
// Without --url it serves --dir, by default build/web/apps/web (tools/build-web.sh builds
// it). --fresh clears the page's saved progress first; --save JSON then stores JSON as the
// page's progress, so a trial can start on a later island ('{"Level": 3}' is island 4). Every step taken, with the idle
// time between typed steps as a wait, goes to DIR/steps.txt, which --steps replays;
// screenshots go to DIR/NAME.png. Typed steps through a pipe:
//   mkfifo /tmp/in; sleep infinity > /tmp/in &   # keeps the pipe open between steps
//   node tools/touch-trial.mjs --fresh < /tmp/in &
//   echo 'drag 195 600 0 -50 1000' > /tmp/in; echo 'shot walked' > /tmp/in
//
// Steps (page coordinates in CSS pixels, times in milliseconds):
//   shot NAME                 screenshot of the page
//   tap X Y                   a short touch
//   hold X Y MS               a touch that stays still
//   drag X Y DX DY MS         a thumb pressed at X,Y, pushed DX,DY, held there MS in all, lifted
//   path X Y MS DX DY [...]   a thumb pressed at X,Y, then each DX DY (from the press) held MS in turn
//   wait MS                   nothing
//   viewport W H              the page turned or resized (844 390 is a phone held sideways)
//   state                     frames drawn, frames a second since the last state, the player's place
//   trace [N]                 the game's last N trace lines (events, logs), for the notes
//   note TEXT                 a line in the log
//   quit
import { appendFileSync, mkdirSync, mkdtempSync, readFileSync, rmSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { tmpdir } from 'node:os';
import path from 'node:path';
import readline from 'node:readline';
import { repo, startServer, chromiumArgs, chromiumPath } from '../tests/web/harness.mjs';

const { chromium } = createRequire(path.join(repo, 'tests/web/package.json'))('playwright-core');

function option(name, fallback) {
  const at = process.argv.indexOf(name);
  return at > 0 && at + 1 < process.argv.length ? process.argv[at + 1] : fallback;
}
const stepsFile = option('--steps', null);
const outDir = path.resolve(option('--out', path.join(tmpdir(), 'touch-trial')));
const fresh = process.argv.includes('--fresh');
const seeded = option('--save', null);
let url = option('--url', null);
const webDir = path.resolve(option('--dir', path.join(repo, 'build/web/apps/web')));

mkdirSync(outDir, { recursive: true });
const log = path.join(outDir, 'steps.txt');
writeFileSync(log, '');
const started = Date.now();
const seconds = () => ((Date.now() - started) / 1000).toFixed(1);
// Notes go into the log as comments, steps as they are, so the log replays.
const say = (line) => {
  console.log(`[${seconds()} s] ${line}`);
  appendFileSync(log, `# ${seconds()} s: ${line}\n`);
};
const record = (line) => {
  console.log(`[${seconds()} s] ${line}`);
  appendFileSync(log, line + '\n');
};

let server = null;
if (!url) ({ server, url } = await startServer(webDir));
const profile = mkdtempSync(path.join(tmpdir(), 'tidy-trial-'));
const context = await chromium.launchPersistentContext(profile, {
  executablePath: chromiumPath(), headless: true, args: chromiumArgs,
  viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
});
const page = context.pages()[0] || await context.newPage();
page.on('pageerror', (e) => say('page error: ' + e.message));
page.on('console', (m) => { if ((m.type() === 'error' || m.type() === 'warning') && !m.text().includes('GL Driver Message')) say(`page ${m.type()}: ${m.text()}`); });
if (fresh || seeded) {
  await page.addInitScript((save) => {
    if (sessionStorage.getItem('trial')) return;
    sessionStorage.setItem('trial', '1');
    localStorage.clear();
    if (save) localStorage.setItem('tidyisles.prefs', save);
  }, seeded);
}
await page.goto(url);
await page.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 120000 });
const client = await context.newCDPSession(page);
say(`game running at ${url}`);

const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const touch = (type, points) =>
  client.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y]) => ({ x, y, id: 1 })) });

// A thumb: down, then each [dx, dy, ms] reached in two moves and held, then up. Each
// touch event waits for the page to take it, so a leg's time is measured, not summed.
async function thumb(x, y, legs) {
  await touch('touchStart', [[x, y]]);
  let [cx, cy] = [x, y];
  for (const [dx, dy, ms] of legs) {
    const start = Date.now();
    await touch('touchMove', [[(cx + x + dx) / 2, (cy + y + dy) / 2]]);
    await touch('touchMove', [[x + dx, y + dy]]);
    [cx, cy] = [x + dx, y + dy];
    await sleep(Math.max(0, ms - (Date.now() - start)));
  }
  await touch('touchEnd', []);
}

let lastState = null;
let idleSince = null;  // when the last typed step ended
async function step(line) {
  if (idleSince !== null && !stepsFile) {
    const idle = Date.now() - idleSince;
    if (idle > 100) record(`wait ${idle}`);
  }
  const [verb, ...rest] = line.trim().split(/\s+/);
  const n = rest.map(Number);
  switch (verb) {
    case undefined: case '': return true;
    case 'shot': await page.screenshot({ path: path.join(outDir, (rest[0] || 'shot') + '.png') }); break;
    case 'tap': await touch('touchStart', [[n[0], n[1]]]); await sleep(60); await touch('touchEnd', []); break;
    case 'hold': await thumb(n[0], n[1], [[0, 0, n[2]]]); break;
    case 'drag': await thumb(n[0], n[1], [[n[2], n[3], n[4]]]); break;
    case 'path': {
      const legs = [];
      for (let i = 2; i + 2 < n.length; i += 3) legs.push([n[i + 1], n[i + 2], n[i]]);
      await thumb(n[0], n[1], legs);
      break;
    }
    case 'wait': await sleep(n[0]); break;
    case 'viewport': await page.setViewportSize({ width: n[0], height: n[1] }); break;
    case 'trace': {
      const lines = await page.evaluate(() => window.tidyTest.traceLines());
      for (const l of lines.slice(-(n[0] || 12))) say('  ' + l);
      break;
    }
    case 'state': {
      const now = await page.evaluate(() => ({ frames: window.tidyTest.frameCount, at: performance.now(),
        player: window.tidyTest.playerPosition, scale: window.tidyTest.renderScale }));
      const fps = lastState ? (now.frames - lastState.frames) * 1000 / (now.at - lastState.at) : 0;
      const p = now.player;
      say(`frame ${now.frames}, ${fps.toFixed(1)} frames/s, render scale ${now.scale.toFixed(2)}, player ` +
        (p ? `${p.x.toFixed(1)} ${p.y.toFixed(1)} ${p.z.toFixed(1)}` : 'none'));
      lastState = now;
      idleSince = Date.now();
      return true;
    }
    case 'note': say(line.trim()); idleSince = Date.now(); return true;
    case 'quit': return false;
    default: say(`unknown step: ${line}`); return true;
  }
  record(line.trim());
  idleSince = Date.now();
  return true;
}

const input = stepsFile ? readFileSync(stepsFile, 'utf8').split('\n') : readline.createInterface({ input: process.stdin });
try {
  for await (const line of input) {
    if (line.trim().startsWith('#')) continue;
    if (!(await step(line))) break;
  }
} finally {
  await context.close();
  server?.kill();
  rmSync(profile, { recursive: true, force: true });
  say('done');
  process.exit(0);  // stdin may still be open
}
