// Loads the web build in headless Chromium: the first frames come, the canvas shows the
// scene, the loading screen goes, and touch drags and pinches move neither the page nor
// its zoom; sound starts on a touch and a sale vibrates the phone once. Run by
// tools/test-extra.sh after the web build.
import { test, before, after } from 'node:test';
import assert from 'node:assert/strict';
import { execFileSync } from 'node:child_process';
import { mkdtempSync, rmSync } from 'node:fs';
import { tmpdir } from 'node:os';
import path from 'node:path';
import { chromium } from 'playwright-core';
import { repo, startServer, chromiumArgs, chromiumPath } from './harness.mjs';

const webDir = process.env.TIDY_WEB_DIR || path.join(repo, 'build/web/apps/web');
let server, browser, page, url, profile;

async function serve() {
  ({ server, url } = await startServer(webDir));
  return url;
}

// Colours in a PNG and how much they vary, by ImageMagick.
function imageStats(png) {
  const out = execFileSync('convert', ['png:-', '-format', '%k %[fx:standard_deviation]', 'info:'], { input: png });
  const [colors, deviation] = out.toString().trim().split(' ').map(Number);
  return { colors, deviation };
}

async function touch(client, type, points) {
  await client.send('Input.dispatchTouchEvent', { type, touchPoints: points.map(([x, y], id) => ({ x, y, id })) });
}

before(async () => {
  url = await serve();
  profile = mkdtempSync(path.join(tmpdir(), 'tidy-chromium-'));
  browser = await chromium.launchPersistentContext(profile, {
    executablePath: chromiumPath(), headless: true, args: chromiumArgs,
    viewport: { width: 390, height: 844 }, deviceScaleFactor: 2, hasTouch: true, isMobile: true,
  });
  page = browser.pages()[0] || await browser.newPage();
  page.on('console', (m) => { if (m.type() === 'error') console.error('page:', m.text()); });
  page.on('pageerror', (e) => console.error('page error:', e.message));
  await page.goto(url);
  await page.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
});

after(async () => {
  await browser?.close();
  server?.kill();
  if (profile) rmSync(profile, { recursive: true, force: true });
});

test('the game runs frames and the loading screen goes away', async () => {
  const state = await page.evaluate(async () => {
    const first = window.tidyTest.frameCount;
    await new Promise((r) => setTimeout(r, 500));
    return {
      first, later: window.tidyTest.frameCount,
      loadingHidden: document.getElementById('loading').hidden,
      errorShown: !document.getElementById('error').hidden,
      crossOriginIsolated: window.crossOriginIsolated,
    };
  });
  assert.ok(state.later > state.first, `frames stopped at ${state.first}`);
  assert.equal(state.errorShown, false, 'the page shows an error');
  assert.equal(state.loadingHidden, true, 'the loading screen is still up');
  assert.equal(state.crossOriginIsolated, true, 'the page is not cross-origin isolated');
});

test('the canvas fills the viewport at the device pixel ratio and shows the scene', async () => {
  const size = await page.evaluate(() => {
    const c = document.getElementById('canvas');
    return { w: c.width, h: c.height, cssW: c.clientWidth, cssH: c.clientHeight, dpr: devicePixelRatio };
  });
  assert.equal(size.cssW, 390);
  assert.equal(size.cssH, 844);
  assert.equal(size.w, Math.round(390 * size.dpr));
  assert.equal(size.h, Math.round(844 * size.dpr));
  const stats = imageStats(await page.locator('#canvas').screenshot());
  // A cleared canvas has one colour; a lit scene of boxes has many shades.
  assert.ok(stats.colors > 50, `the canvas shows only ${stats.colors} colours`);
  assert.ok(stats.deviation > 0.02, `the canvas is nearly uniform (deviation ${stats.deviation})`);
});

test('a phone held sideways is asked to turn upright, and upright plays', async () => {
  const turnShown = () => page.evaluate(() => getComputedStyle(document.getElementById('turn')).display !== 'none');
  assert.equal(await turnShown(), false, 'portrait shows the turn hint');
  await page.setViewportSize({ width: 844, height: 390 });
  try {
    assert.equal(await turnShown(), true, 'landscape on a phone shows no turn hint');
  } finally {
    await page.setViewportSize({ width: 390, height: 844 });
  }
  assert.equal(await turnShown(), false, 'the hint stays after turning back');
});

test('touch drags and pinches neither scroll nor zoom the page', async () => {
  await page.evaluate(() => {
    window.__touchMoves = [];
    window.addEventListener('touchmove', (e) => window.__touchMoves.push(e.defaultPrevented));
  });
  const client = await page.context().newCDPSession(page);
  await touch(client, 'touchStart', [[200, 600]]);
  for (let i = 1; i <= 10; ++i) await touch(client, 'touchMove', [[200, 600 - i * 40]]);
  await touch(client, 'touchEnd', []);
  await touch(client, 'touchStart', [[180, 400], [210, 430]]);
  for (let i = 1; i <= 10; ++i) await touch(client, 'touchMove', [[180 - i * 10, 400 - i * 10], [210 + i * 10, 430 + i * 10]]);
  await touch(client, 'touchEnd', []);
  await page.waitForTimeout(300);
  const after = await page.evaluate(() => ({
    scrollX: window.scrollX, scrollY: window.scrollY, scale: window.visualViewport.scale,
    offsetTop: window.visualViewport.offsetTop, moves: window.__touchMoves,
    frames: window.tidyTest.frameCount,
  }));
  assert.equal(after.scrollX, 0);
  assert.equal(after.scrollY, 0);
  assert.equal(after.scale, 1, 'the page zoomed');
  assert.equal(after.offsetTop, 0);
  assert.ok(after.moves.length >= 10, `only ${after.moves.length} touch moves reached the page`);
  assert.ok(after.moves.every(Boolean), 'a touch move kept its default action');
});

async function openGame(setUp, arg) {
  const other = await browser.newPage();
  if (setUp) await other.addInitScript(setUp, arg);
  await other.goto(url);
  await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
  return other;
}

test('refused storage leaves the game running in memory, with a warning', async () => {
  const other = await openGame(() => {
    Object.defineProperty(window, 'localStorage', { get() { throw new DOMException('denied', 'SecurityError'); } });
  });
  const lines = await other.evaluate(() => window.tidyTest.traceLines());
  await other.close();
  assert.ok(lines.some((l) => l.includes("Progress can't be saved")), 'no warning in:\n' + lines.join('\n'));
});

// A browser of its own, for a test of saved progress: the shared profile's first page
// keeps playing and saving, so it could write over a seeded save before the game reads it.
async function openFreshGame(setUp, arg) {
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  const other = await (await fresh.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  if (setUp) await other.addInitScript(setUp, arg);
  await other.goto(url);
  await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
  return { page: other, close: () => fresh.close() };
}

test('a damaged save is kept aside and the game starts afresh', async () => {
  // Cut short, and nested far deeper than any save (once a stack overflow on every visit).
  for (const damaged of ['{"Gold": "lots"', '{"Gold": ' + '['.repeat(100000) + ']'.repeat(100000) + '}']) {
    const other = await openFreshGame((text) => {
      if (!sessionStorage.getItem('seeded')) {
        sessionStorage.setItem('seeded', '1');
        localStorage.setItem('tidyisles.prefs', text);
      }
    }, damaged);
    const state = await other.page.evaluate(() => ({
      lines: window.tidyTest.traceLines(), corrupt: localStorage.getItem('tidyisles.prefs.corrupt'),
    }));
    await other.close();
    assert.equal(state.corrupt, damaged);
    assert.ok(state.lines.some((l) => l.includes('Saved progress is damaged')), 'no warning in:\n' + state.lines.join('\n'));
  }
});

test('once full storage has room again, saving goes on', async () => {
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  const other = await (await fresh.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  await other.addInitScript(() => {
    window.__storageFull = true;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (window.__storageFull && key === 'tidyisles.prefs') throw new DOMException('full', 'QuotaExceededError');
      return setItem.call(this, key, value);
    };
  });
  try {
    await other.goto(url + '?autoplay=1');  // the bot answers the consent card and plays: changes to save
    const saw = (text) => window.tidyTest && window.tidyTest.traceLines().some((l) => l.includes(text));
    await other.waitForFunction(saw, "Progress can't be saved now", { timeout: 90000 });
    await other.evaluate(() => { window.__storageFull = false; });
    await other.waitForFunction(saw, 'Progress is saved again', { timeout: 60000 });
    const saved = await other.evaluate(() => JSON.parse(localStorage.getItem('tidyisles.prefs') || '{}'));
    assert.equal(saved['Reports.AnalyticsConsent'], 1, 'what changed while storage was full was not saved later');
  } finally {
    await fresh.close();
  }
});

// With little room left, keeping a copy of a large damaged save fails; the next save
// then replaced the only copy. Now nothing is saved until the copy is kept, and the
// page tells the player meanwhile.
test('a damaged save is never overwritten before its copy is kept, and the page says so', async () => {
  const damaged = '{"Gold": 120, "Level": 3' + ' '.repeat(2 << 20);
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  const other = await (await fresh.newContext({ viewport: { width: 390, height: 844 } })).newPage();
  await other.addInitScript((text) => {
    if (!sessionStorage.getItem('seeded')) {
      sessionStorage.setItem('seeded', '1');
      localStorage.setItem('tidyisles.prefs', text);
    }
    window.tidyPageNotice = () => {
      const el = document.getElementById('save-notice');
      return el && !el.hidden ? el.textContent : '';
    };
    window.__room = false;
    window.__copies = 0;
    window.__saves = 0;
    const setItem = Storage.prototype.setItem;
    Storage.prototype.setItem = function (key, value) {
      if (key === 'tidyisles.prefs.corrupt') {
        window.__copies++;
        if (!window.__room) throw new DOMException('full', 'QuotaExceededError');
      }
      if (key === 'tidyisles.prefs' && !window.__room) window.__saves++;
      return setItem.call(this, key, value);
    };
  }, damaged);
  try {
    await other.goto(url + '?autoplay=1');  // the bot answers the consent card and plays: changes to save
    // A save was due once the copy is tried again, or once the store was written over.
    await other.waitForFunction(() => window.__copies >= 2 || window.__saves >= 1, null, { timeout: 90000 });
    const full = await other.evaluate(() => ({
      saves: window.__saves, stored: localStorage.getItem('tidyisles.prefs'), notice: window.tidyPageNotice(),
    }));
    assert.equal(full.saves, 0, 'the damaged save was written over');
    assert.ok(full.stored === damaged, 'the damaged save changed');
    assert.match(full.notice, /can't be saved/, 'the page shows no notice');

    await other.evaluate(() => { window.__room = true; });
    await other.waitForFunction(() => {
      try {
        return JSON.parse(localStorage.getItem('tidyisles.prefs'))['Reports.AnalyticsConsent'] === 1;
      } catch (e) {
        return false;  // still the damaged text
      }
    }, null, { timeout: 60000 });
    const kept = await other.evaluate(() => ({
      corrupt: localStorage.getItem('tidyisles.prefs.corrupt'), notice: window.tidyPageNotice(),
    }));
    assert.ok(kept.corrupt === damaged, 'the damaged save was not kept once there was room');
    assert.equal(kept.notice, '', 'the notice stayed after saving resumed');
  } finally {
    await fresh.close();
  }
});

test('a lost WebGL context is restored and the frames go on', async () => {
  const other = await openGame();
  const result = await other.evaluate(async () => {
    const wait = (ms) => new Promise((r) => setTimeout(r, ms));
    const lose = document.getElementById('canvas').getContext('webgl2').getExtension('WEBGL_lose_context');
    lose.loseContext();
    await wait(300);
    const whileLost = window.tidyTest.frameCount;
    await wait(300);
    const stillLost = window.tidyTest.frameCount;
    lose.restoreContext();
    await wait(1500);
    return { whileLost, stillLost, after: window.tidyTest.frameCount, error: !document.getElementById('error').hidden };
  });
  const stats = imageStats(await other.locator('#canvas').screenshot());
  await other.close();
  assert.ok(stats.colors > 50, `after the restore the canvas shows only ${stats.colors} colours`);
  assert.equal(result.stillLost, result.whileLost, 'frames ran without a context');
  assert.ok(result.after > result.stillLost, 'frames did not resume after the context came back');
  assert.equal(result.error, false);
});

// A status check waits for the GPU to finish its work: a frame's stall each time the
// render scale steps and the scene's target is made anew.
test('the scene target follows the render scale without asking the GPU to catch up', async () => {
  const other = await openGame(() => {
    window.statusChecks = 0;
    const proto = WebGL2RenderingContext.prototype, check = proto.checkFramebufferStatus;
    proto.checkFramebufferStatus = function (...args) {
      if (window.tidyTest && window.tidyTest.frameCount > 0) window.statusChecks++;
      return check.apply(this, args);
    };
  });
  const scales = await other.evaluate(async () => {
    const seen = new Set([window.tidyTest.renderScale]);
    for (const end = performance.now() + 30000; performance.now() < end && seen.size < 2;) {
      await new Promise((r) => setTimeout(r, 100));
      seen.add(window.tidyTest.renderScale);
    }
    return [...seen];
  });
  const checks = await other.evaluate(() => window.statusChecks);
  await other.close();
  assert.ok(scales.length >= 2, `the render scale stayed at ${scales} (SwiftShader is slow enough to step it)`);
  assert.equal(checks, 0, 'framebuffer status checked during frames');
});

// The start runs a step an animation frame, so the loading bar moves through it; the
// longest task from navigation to the first frame is printed (timings never fail).
test('the loading bar moves through the start, and the longest task is printed', async () => {
  const other = await browser.newPage();
  await other.addInitScript(() => {
    window.startSeen = { bar: [], longest: 0, tasks: 0 };
    new PerformanceObserver((list) => {
      for (const e of list.getEntries()) {
        if (window.tidyTest && window.tidyTest.frameCount > 0) continue;
        window.startSeen.longest = Math.max(window.startSeen.longest, e.duration);
        window.startSeen.tasks++;
      }
    }).observe({ type: 'longtask', buffered: true });
    document.addEventListener('DOMContentLoaded', () => {
      const bar = document.getElementById('loading');
      new MutationObserver(() => window.startSeen.bar.push(Number(bar.getAttribute('aria-valuenow'))))
        .observe(bar, { attributes: true, attributeFilter: ['aria-valuenow'] });
    });
  });
  await other.goto(url);
  await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 3, null, { timeout: 90000 });
  const seen = await other.evaluate(() => window.startSeen);
  await other.close();
  console.log(`start: longest task ${Math.round(seen.longest)} ms of ${seen.tasks} long tasks before the first frame`);
  const starting = [...new Set(seen.bar.filter((v) => v > 95 && v < 100))];
  assert.ok(starting.length >= 2, `the bar went ${seen.bar.join(', ')}: the start ran in one go`);
});

test('a browser without WebGL 2 gets a clear message', async () => {
  const noGl = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: [...chromiumArgs, '--disable-webgl'] });
  try {
    const other = await noGl.newPage();
    await other.goto(url);
    await other.waitForSelector('#error:not([hidden])', { timeout: 20000 });
    assert.match(await other.textContent('#error .message'), /no WebGL 2/);
  } finally {
    await noGl.close();
  }
});

test('a browser without WebAssembly exceptions gets a clear message instead of a failed start', async () => {
  const old = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  try {
    const other = await old.newPage();
    // An older engine: modules with a try block (0x06 0x40) are invalid.
    await other.addInitScript(() => {
      const validate = WebAssembly.validate;
      WebAssembly.validate = (bytes) => {
        const b = new Uint8Array(bytes.buffer || bytes);
        for (let i = 0; i + 1 < b.length; ++i) if (b[i] === 6 && b[i + 1] === 64) return false;
        return validate(bytes);
      };
    });
    await other.goto(url);
    await other.waitForSelector('#error:not([hidden])', { timeout: 20000 });
    assert.match(await other.textContent('#error .message'), /too old/);
    assert.equal(await other.evaluate(() => typeof window.Module), 'undefined', 'the engine was started anyway');
  } finally {
    await old.close();
  }
});

test('after one visit the game starts offline', async () => {
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  try {
    const context = await fresh.newContext({ viewport: { width: 390, height: 844 } });
    const other = await context.newPage();
    await other.goto(url);
    await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
    await other.evaluate(() => navigator.serviceWorker.ready);
    await context.setOffline(true);
    await other.reload();
    await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
    assert.ok(await other.evaluate(() => !!navigator.serviceWorker.controller), 'the page did not come from the service worker');
  } finally {
    await fresh.close();
  }
});

test('the consent answer is kept, so the card does not come back on the next visit', async () => {
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  const asked = () => window.tidyTest.traceLines().some((l) => l.includes('Asking for consent'));
  try {
    const context = await fresh.newContext({ viewport: { width: 390, height: 844 } });
    const other = await context.newPage();
    await other.goto(url + '?autoplay=1');  // the bot answers the card as a player would
    await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
    assert.ok(await other.evaluate(asked), 'a first visit did not ask');
    await other.waitForFunction(() => {
      const saved = JSON.parse(localStorage.getItem('tidyisles.prefs') || '{}');
      return saved['Reports.AnalyticsConsent'] === 1;
    }, null, { timeout: 30000 });
    await other.goto(url);
    await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 30, null, { timeout: 90000 });
    assert.equal(await other.evaluate(asked), false, 'the consent card came back on the next visit');
  } finally {
    await fresh.close();
  }
});

test('the test interface is read-only', async () => {
  const result = await page.evaluate(() => {
    const before = window.tidyTest.frameCount;
    try { window.tidyTest.frameCount = -1; } catch (e) { /* frozen */ }
    const lines = window.tidyTest.traceLines();
    lines.push('mine');
    return { unchanged: window.tidyTest.frameCount >= before, traceIsCopy: !window.tidyTest.traceLines().includes('mine') };
  });
  assert.ok(result.unchanged);
  assert.ok(result.traceIsCopy);
});

// The page as the browser would hide it (another tab, the phone locked).
async function setHidden(target, hidden) {
  await target.evaluate((h) => {
    Object.defineProperty(document, 'hidden', { value: h, configurable: true });
    Object.defineProperty(document, 'visibilityState', { value: h ? 'hidden' : 'visible', configurable: true });
    document.dispatchEvent(new Event('visibilitychange'));
  }, hidden);
}

async function tap(target, x, y) {
  const client = await target.context().newCDPSession(target);
  await touch(client, 'touchStart', [[x, y]]);
  await touch(client, 'touchEnd', []);
  await client.detach();
}

test('sound starts with the first touch and is suspended while the page is hidden', async () => {
  const other = await openGame();
  assert.equal(await other.evaluate(() => window.tidyTest.audioState), 'none', 'no audio context before a touch');
  await tap(other, 200, 700);
  await other.waitForFunction(() => window.tidyTest.audioState === 'running', null, { timeout: 10000 });
  await setHidden(other, true);
  await other.waitForFunction(() => window.tidyTest.audioState === 'suspended', null, { timeout: 10000 });
  await setHidden(other, false);
  await other.waitForFunction(() => window.tidyTest.audioState === 'running', null, { timeout: 10000 });
  await other.close();
});

// Behind the turn hint the game waits, as it does while hidden: no frames, no sound.
test('a phone held sideways pauses the game and its sound until it is upright again', async () => {
  const other = await openGame();
  await tap(other, 200, 700);
  await other.waitForFunction(() => window.tidyTest.audioState === 'running', null, { timeout: 10000 });
  const frames = () => other.evaluate(() => window.tidyTest.frameCount);
  await other.setViewportSize({ width: 844, height: 390 });
  await other.waitForFunction(() => window.tidyTest.audioState === 'suspended', null, { timeout: 10000 });
  const sideways = await frames();
  await other.waitForTimeout(500);
  assert.equal(await frames(), sideways, 'the game plays on behind the turn hint');
  await other.setViewportSize({ width: 390, height: 844 });
  await other.waitForFunction(() => window.tidyTest.audioState === 'running', null, { timeout: 10000 });
  await other.waitForFunction((n) => window.tidyTest.frameCount > n + 10, sideways, { timeout: 10000 });
  await other.close();
});

// The bot plays level 1 after a touch of the player's own (which lets the page vibrate):
// it fills the tank, then sells it at the station. The sale is one pulse, when the last
// step of pieces (a "sound Unload" line) leaves the tank empty; no step or piece popping
// in meanwhile pulses on its own.
test('the browser vibrates once for a sale, as the tank empties', async () => {
  const other = await browser.newPage();
  await other.addInitScript(() => {
    // Every pulse and trace line, with the frame it came in: a pulse comes while a frame
    // runs, before that frame's count is published.
    window.heard = [];
    Object.defineProperty(navigator, 'vibrate', {
      value: () => {
        window.heard.push({ frame: (window.tidyTest ? window.tidyTest.frameCount : 0) + 1, line: 'vibrate' });
        return true;
      },
      configurable: true,
    });
    let seen = 0;
    const collect = () => {
      const t = window.tidyTest;
      if (t) {
        const lines = t.traceLines();
        const fresh = Math.min(t.traceTotal - seen, lines.length);
        for (const line of lines.slice(lines.length - fresh)) window.heard.push({ frame: t.frameCount, line });
        seen = t.traceTotal;
      }
      requestAnimationFrame(collect);
    };
    requestAnimationFrame(collect);
  });
  await other.goto(url + '?autoplay=1');
  await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
  // The touch comes while the bot holds the joystick: once the character walks.
  const start = await other.waitForFunction(() => window.tidyTest.playerPosition, null, { timeout: 30000 }).then((h) => h.jsonValue());
  await other.waitForFunction(([x, z]) => {
    const p = window.tidyTest.playerPosition;
    return p && Math.hypot(p.x - x, p.z - z) > 0.5;
  }, [start.x, start.z], { timeout: 30000 });
  await tap(other, 30, 830);  // a corner, clear of the buttons
  // The sale is over when no piece has left the tank for ten frames.
  await other.waitForFunction(() => {
    const unloads = window.heard.filter((h) => h.line.startsWith('sound Unload'));
    return unloads.length > 0 && window.tidyTest.frameCount - unloads.at(-1).frame > 10;
  }, null, { timeout: 120000, polling: 500 }).catch(() => {});
  const heard = await other.evaluate(() => window.heard);
  await other.close();
  const lines = heard.filter((h) => h.line !== 'vibrate');
  const first = lines.find((h) => h.line.startsWith('sound Unload'));
  assert.ok(first, 'the bot never sold at the station; it heard:\n' + lines.map((h) => h.line).join('\n'));
  // Through the sale and ten frames after it: one pulse, at the last step. Steps come a
  // tenth of a second apart; a pause of a few frames means the bot came back for another
  // sale (it may sell twice near the start), which is not this one.
  let last = first.frame, steps = 0;
  for (const h of lines) {
    if (h.frame < first.frame || !h.line.startsWith('sound Unload')) continue;
    if (h.frame > last + 4) break;
    steps++;
    last = h.frame;
  }
  const pulses = heard.filter((h) => h.line === 'vibrate' && h.frame >= first.frame && h.frame <= last + 10);
  console.log(`sale: ${steps} steps over ${last - first.frame + 1} frames, ${pulses.length} pulse(s)`);
  assert.ok(steps >= 5, `the tank emptied in only ${steps} steps`);
  assert.equal(pulses.length, 1, `${pulses.length} pulses for one sale of ${steps} steps`);
  assert.ok(pulses[0].frame >= last - 1, `the pulse came at frame ${pulses[0].frame}, before the last step at ${last}`);
});

// A first visit over a phone's slow link (1.6 Mbit/s, 150 ms): everything comes
// compressed, and what the first frame needs fits the link's five seconds. The time
// itself is printed, not checked: timings never fail the tests.
test('a first visit over a slow link gets compressed files', async () => {
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  try {
    const context = await fresh.newContext({ viewport: { width: 390, height: 844 } });
    const other = await context.newPage();
    const client = await context.newCDPSession(other);
    await client.send('Network.enable');
    const bytesPerSecond = 1.6e6 / 8;
    await client.send('Network.emulateNetworkConditions',
      { offline: false, latency: 150, downloadThroughput: bytesPerSecond, uploadThroughput: bytesPerSecond });
    const responses = new Map();
    client.on('Network.responseReceived', (e) => responses.set(e.requestId, { url: e.response.url, headers: e.response.headers }));
    let wire = 0;
    client.on('Network.loadingFinished', (e) => {
      const r = responses.get(e.requestId);
      if (r) r.wire = e.encodedDataLength;
      wire += e.encodedDataLength;
    });
    const started = Date.now();
    await other.goto(url);
    await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 1, null, { timeout: 90000 });
    const firstFrame = Date.now() - started;
    const wireAtFirstFrame = wire;
    const big = [...responses.values()].filter((r) => /tidyisles\.(wasm|js|data)$/.test(r.url));
    console.log(`slow link: first frame after ${(firstFrame / 1000).toFixed(2)} s, ${wireAtFirstFrame} bytes on the wire`);
    assert.equal(big.length, 3, 'the code, the engine and the assets were all fetched');
    for (const r of big) {
      const encoding = Object.entries(r.headers).find(([k]) => k.toLowerCase() === 'content-encoding');
      assert.ok(encoding && /^(br|gzip)$/.test(encoding[1]), `${r.url} came uncompressed`);
    }
    // What fits in 5 s at this rate, less a round trip per file.
    const budget = bytesPerSecond * (5 - 0.15 * (responses.size + 1));
    assert.ok(wireAtFirstFrame < budget, `${wireAtFirstFrame} bytes before the first frame do not fit ${Math.round(budget)}`);
  } finally {
    await fresh.close();
  }
});

// The page's words, the game's buttons as page buttons, and a language change, on a
// German phone: the page answers in German before the game starts, a page button (by
// keyboard and by click) presses the game's, and the game's new language reaches the page.
test('the page speaks the player\'s language and its buttons press the game\'s', async () => {
  const fresh = await chromium.launch({ executablePath: chromiumPath(), headless: true, args: chromiumArgs });
  try {
    const context = await fresh.newContext({ viewport: { width: 390, height: 844 }, locale: 'de-DE' });
    const other = await context.newPage();
    await other.goto(url);
    await other.waitForFunction(() => window.tidyTest && window.tidyTest.frameCount >= 5, null, { timeout: 90000 });
    const words = await other.evaluate(() => ({
      lang: document.documentElement.lang,
      description: document.querySelector('meta[name="description"]').content,
      turn: document.querySelector('#turn .title').textContent,
      reload: document.getElementById('reload').textContent,
      de: window.tidyTexts.de,
    }));
    assert.equal(words.lang, 'de');
    assert.equal(words.description, words.de['page.description']);
    assert.equal(words.turn, words.de['page.turn']);
    assert.equal(words.reload, words.de['page.reload']);

    const button = (name) => other.locator(`#controls button[data-name="${name}"]`);
    // The consent card's answer, by keyboard.
    await button('Refuse').waitFor({ state: 'attached', timeout: 30000 });
    await button('Refuse').focus();
    await other.keyboard.press('Enter');
    await other.waitForFunction(() => JSON.parse(localStorage.getItem('tidyisles.prefs') || '{}')['Reports.AnalyticsConsent'] === 2,
      null, { timeout: 10000 });
    // The island's HUD: the gear opens the settings, whose buttons replace the HUD's.
    await button('Gear').waitFor({ state: 'attached', timeout: 60000 });
    assert.equal(await button('Gear').textContent(), 'Einstellungen');
    await button('Gear').dispatchEvent('click');  // as a screen reader activates it
    await button('CloseSettings').waitFor({ state: 'attached', timeout: 10000 });
    assert.equal(await button('Gear').count(), 0, 'the HUD behind the open panel is still offered');
    // German -> Italian, in place: the page follows the game.
    await button('LanguageSwitch').focus();
    await other.keyboard.press('Enter');
    await other.waitForFunction(() => document.documentElement.lang === 'it', null, { timeout: 10000 });
    await other.waitForFunction(() => document.querySelector('#controls button[data-name="CloseSettings"]').textContent === 'Chiudi',
      null, { timeout: 10000 });
    assert.equal(await other.evaluate(() => document.querySelector('meta[name="description"]').content),
      await other.evaluate(() => window.tidyTexts.it['page.description']));
    // The live summary speaks at most every 4 s, so it may still be in the old language.
    await other.waitForFunction(() => /Oro: \d+/.test(document.getElementById('summary').textContent), null,
      { timeout: 10000 }).catch(() => {});
    const summary = await other.evaluate(() => document.getElementById('summary').textContent);
    assert.match(summary, /Oro: \d+/, 'the spoken summary: ' + summary);
  } finally {
    await fresh.close();
  }
});

test('the home-screen icons: a PNG for iOS and a maskable one whose island keeps inside the safe circle', async () => {
  const manifest = await page.evaluate(async () => (await fetch('manifest.webmanifest')).json());
  const maskable = manifest.icons.find((i) => i.purpose === 'maskable');
  assert.equal(maskable.type, 'image/png');
  const apple = await page.evaluate(() => document.querySelector('link[rel="apple-touch-icon"]').href);
  assert.match(apple, /\.png$/);
  // Every pixel outside the middle 80 % circle is the sky's colour.
  const check = async (src) => page.evaluate(async (source) => {
    const image = await createImageBitmap(await (await fetch(source)).blob());
    const c = new OffscreenCanvas(image.width, image.height);
    const g = c.getContext('2d');
    g.drawImage(image, 0, 0);
    const { data } = g.getImageData(0, 0, image.width, image.height);
    const sky = [data[0], data[1], data[2]];
    let outside = 0;
    const r = 0.4 * image.width, mid = image.width / 2;
    for (let y = 0; y < image.height; ++y)
      for (let x = 0; x < image.width; ++x) {
        if ((x + 0.5 - mid) ** 2 + (y + 0.5 - mid) ** 2 <= r * r) continue;
        const i = 4 * (y * image.width + x);
        if (Math.abs(data[i] - sky[0]) + Math.abs(data[i + 1] - sky[1]) + Math.abs(data[i + 2] - sky[2]) > 12 || data[i + 3] < 255)
          ++outside;
      }
    return { width: image.width, height: image.height, outside };
  }, src);
  const mask = await check(maskable.src);
  assert.deepEqual([mask.width, mask.height, mask.outside], [512, 512, 0]);
  const touchIcon = await check(apple);
  assert.deepEqual([touchIcon.width, touchIcon.height, touchIcon.outside], [180, 180, 0]);
});
