// The page around the game: the loading screen, error messages, the guards against
// scrolling and zooming, the service worker, the engine's start, and the game's
// buttons as page buttons for keyboards and screen readers. Its words come from the
// game's string table (page-texts.js), in the game's language.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const statusLine = loading.querySelector('.status');
  const errorBox = document.getElementById('error');

  // ---- words ----
  const texts = window.tidyTexts || {};
  const languageKey = 'tidyisles.page-language';
  // Until the game says which language it speaks, the one it spoke last time, else the
  // device's first that has a table (as the game matches them, roughly).
  function deviceLanguage() {
    const codes = Object.keys(texts);
    const find = function (tag) { return codes.find(function (c) { return c.toLowerCase() === tag; }); };
    for (const raw of navigator.languages || [navigator.language || '']) {
      const tag = String(raw).toLowerCase().replace(/_/g, '-');
      const base = tag.split('-')[0];
      if (base === 'zh' && /-(hant|tw|hk|mo)\b/.test(tag)) continue;
      const match = find(tag) || find(base) || find({ pt: 'pt-br', zh: 'zh-cn', in: 'id' }[base] || '');
      if (match) return match;
    }
    return 'en';
  }
  function savedLanguage() {
    try {
      const code = localStorage.getItem(languageKey);
      return code && texts[code] ? code : null;
    } catch (e) {
      return null;
    }
  }
  let language = savedLanguage() || deviceLanguage();
  function T(key) {
    const table = texts[language] || texts.en || {};
    return table[key] || (texts.en && texts.en[key]) || key;
  }
  let statusKey = 'page.loading';
  let errorKey = null;
  let saveNoticeShown = false;
  function showTexts() {
    document.documentElement.lang = language;
    const description = document.querySelector('meta[name="description"]');
    if (description) description.setAttribute('content', T('page.description'));
    document.querySelectorAll('[data-text]').forEach(function (element) {
      element.textContent = T(element.getAttribute('data-text'));
    });
    loading.setAttribute('aria-label', T('page.loading'));
    controls.setAttribute('aria-label', T('page.controls'));
    statusLine.textContent = T(statusKey);
    if (errorKey) errorBox.querySelector('.message').textContent = T(errorKey);
    if (saveNoticeShown) saveNotice.textContent = T('page.save_off');
  }
  // The game tells the page its language at its start and on each change in the settings.
  function useLanguage(code) {
    if (!texts[code] || code === language) return;
    language = code;
    try {
      localStorage.setItem(languageKey, code);
    } catch (e) { /* the next visit guesses again */ }
    showTexts();
  }

  function progress(fraction, key) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (key && key !== statusKey) {
      statusKey = key;
      statusLine.textContent = T(key);
    }
  }

  function firstFrame() {
    startWorker();
    progress(1);
    loading.classList.add('done');
    setTimeout(function () { loading.hidden = true; }, 400);
  }

  // A key of the table (page.*) shows in the player's language; any other text (what
  // the engine reported) shows as it is.
  function showError(text) {
    errorKey = texts.en && texts.en[text] ? text : null;
    errorBox.querySelector('.message').textContent = errorKey ? T(errorKey) : text;
    errorBox.hidden = false;
    loading.hidden = true;
  }
  document.getElementById('reload').addEventListener('click', function () { location.reload(); });

  // A player who can't see the console still learns that progress isn't kept.
  const saveNotice = document.getElementById('save-notice');
  function showSaveNotice(text) {
    saveNoticeShown = !!text;
    saveNotice.textContent = saveNoticeShown ? T('page.save_off') : '';
    saveNotice.hidden = !saveNoticeShown;
  }

  // ---- the game's buttons as the page's ----
  // The game sends the buttons a player can reach now, one a line: name, 1 if it can be
  // pressed, label. A button that stays keeps its element, so the focus stays on it.
  const controls = document.getElementById('controls');
  const presses = [];
  function showButtons(list) {
    const wanted = list.split('\n').filter(Boolean).map(function (line) {
      const [name, pressable, label] = line.split('\t');
      return { name: name, pressable: pressable === '1', label: label };
    });
    const kept = new Map();
    controls.querySelectorAll('button').forEach(function (b) { kept.set(b.dataset.name, b); });
    wanted.forEach(function (w, i) {
      let b = kept.get(w.name);
      kept.delete(w.name);
      if (!b) {
        b = document.createElement('button');
        b.type = 'button';
        b.dataset.name = w.name;
        b.addEventListener('click', function () {
          if (b.getAttribute('aria-disabled') !== 'true') presses.push(b.dataset.name);
        });
      }
      if (b.textContent !== w.label) b.textContent = w.label;
      b.setAttribute('aria-disabled', w.pressable ? 'false' : 'true');
      if (controls.children[i] !== b) controls.insertBefore(b, controls.children[i] || null);
    });
    kept.forEach(function (b) { b.remove(); });
  }

  // The state of play for a screen reader, no more often than it can be listened to.
  const summaryBox = document.getElementById('summary');
  let summaryText = '';
  let summaryTimer = null;
  function showSummary(text) {
    summaryText = text;
    if (summaryTimer !== null) return;
    summaryBox.textContent = summaryText;
    summaryTimer = setTimeout(function () {
      summaryTimer = null;
      if (summaryBox.textContent !== summaryText) showSummary(summaryText);
    }, 4000);
  }

  // The stylesheet asks a phone held sideways to turn upright; while it does, the game
  // (and its sound) waits, as it does while the page is hidden.
  const turnHint = document.getElementById('turn');
  function turned() { return getComputedStyle(turnHint).display !== 'none'; }

  window.tidyPage = Object.freeze({ progress: progress, firstFrame: firstFrame, showError: showError,
    saveNotice: showSaveNotice, turned: turned, buttons: showButtons, summary: showSummary, language: useLanguage,
    presses: presses });
  showTexts();

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  // The engine is built for WebAssembly's exceptions (cmake/WebBuild.cmake); a browser
  // without them could not even compile it. The probe is the smallest module that uses
  // them: a try with catch_all.
  function hasWasmFeatures() {
    const valid = function (bytes) { return WebAssembly.validate(new Uint8Array(bytes)); };
    const header = [0, 97, 115, 109, 1, 0, 0, 0];
    const exceptions = header.concat([1, 4, 1, 96, 0, 0, 3, 2, 1, 0, 10, 8, 1, 6, 0, 6, 64, 25, 11, 11]);
    try {
      return valid(exceptions);
    } catch (e) {
      return false;
    }
  }
  if (!window.WebAssembly || !hasWasmFeatures()) {
    showError('page.too_old');
    return;
  }
  if (!hasWebGL2()) {
    showError('page.no_webgl');
    return;
  }

  // No page gestures while playing. iOS ignores user-scalable=no, so its pinch
  // (gesture*) events are stopped too; touch-action: none covers the rest.
  const stop = function (e) { e.preventDefault(); };
  ['gesturestart', 'gesturechange', 'gestureend'].forEach(function (type) {
    document.addEventListener(type, stop, { passive: false });
  });
  document.addEventListener('touchmove', stop, { passive: false });
  document.addEventListener('dblclick', stop, { passive: false });
  document.addEventListener('contextmenu', stop);
  document.addEventListener('wheel', function (e) { if (e.ctrlKey) e.preventDefault(); }, { passive: false });

  // The engine's code is most of the download: its bytes fill the first 80% of the
  // bar, the bundled assets the next 10%, the start the rest.
  window.Module = {
    canvas: canvas,
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(0.8 + 0.1 * Number(m[1]) / Math.max(1, Number(m[2])), 'page.loading');
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(0.95, 'page.starting');
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function () { showError('page.stopped'); },
  };

  // The worker caches the whole game for offline play. It starts after the first frame,
  // so on a slow first visit its downloads (revalidations of what the page just loaded)
  // don't compete with the game's own.
  let workerStarted = false;
  function startWorker() {
    if (workerStarted || !('serviceWorker' in navigator) || location.protocol === 'file:') return;
    workerStarted = true;
    navigator.serviceWorker.register('sw.js').catch(function (e) {
      console.warn('Offline play is not available: ' + e);
    });
  }

  // Reads a download chunk by chunk to move the bar. A compressed answer's length is
  // the compressed size, so the fraction is only a guide and is capped.
  async function download(url, share) {
    const response = await fetch(url);
    if (!response.ok) throw new Error(url + ': ' + response.status);
    const size = Number(response.headers.get('Content-Length')) || 0;
    if (!response.body || !size) return new Uint8Array(await response.arrayBuffer());
    const reader = response.body.getReader();
    const chunks = [];
    let got = 0;
    for (;;) {
      const { done, value } = await reader.read();
      if (done) break;
      chunks.push(value);
      got += value.length;
      progress(share * Math.min(1, got / size), 'page.loading');
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const downloadFailed = function () { showError(navigator.onLine === false ? 'page.offline' : 'page.download_failed'); };
  download('tidyisles.wasm', 0.8).then(function (wasm) {
    window.Module.wasmBinary = wasm;
    const script = document.createElement('script');
    script.src = 'tidyisles.js';
    script.onerror = downloadFailed;
    document.body.appendChild(script);
  }, downloadFailed);
})();
