// The page around the game: the loading screen, error messages, the guards against
// scrolling and zooming, the service worker, and the engine's start.
(function () {
  'use strict';

  const canvas = document.getElementById('canvas');
  const loading = document.getElementById('loading');
  const fill = loading.querySelector('.fill');
  const statusLine = loading.querySelector('.status');
  const errorBox = document.getElementById('error');

  function progress(fraction, text) {
    const percent = Math.round(Math.max(0, Math.min(1, fraction)) * 100);
    fill.style.width = percent + '%';
    loading.setAttribute('aria-valuenow', String(percent));
    if (text) statusLine.textContent = text;
  }

  function firstFrame() {
    startWorker();
    progress(1);
    loading.classList.add('done');
    setTimeout(function () { loading.hidden = true; }, 400);
  }

  function showError(text) {
    errorBox.querySelector('.message').textContent = text;
    errorBox.hidden = false;
    loading.hidden = true;
  }
  document.getElementById('reload').addEventListener('click', function () { location.reload(); });

  // A player who can't see the console still learns that progress isn't kept.
  const saveNotice = document.getElementById('save-notice');
  function showSaveNotice(text) {
    saveNotice.textContent = text || '';
    saveNotice.hidden = !text;
  }

  // The stylesheet asks a phone held sideways to turn upright; while it does, the game
  // (and its sound) waits, as it does while the page is hidden.
  const turnHint = document.getElementById('turn');
  function turned() { return getComputedStyle(turnHint).display !== 'none'; }

  window.tidyPage = Object.freeze({ progress: progress, firstFrame: firstFrame, showError: showError,
    saveNotice: showSaveNotice, turned: turned });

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
    showError("This browser can't run the game: it is too old for it. Try a current Chrome, Safari or Firefox.");
    return;
  }
  if (!hasWebGL2()) {
    showError("This browser can't show the game: it has no WebGL 2. Try a current Chrome, Safari or Firefox.");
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
      if (m) progress(0.8 + 0.1 * Number(m[1]) / Math.max(1, Number(m[2])), 'Loading…');
    },
    monitorRunDependencies: function (left) {
      if (left === 0) progress(0.95, 'Starting…');
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function () { showError('The game stopped unexpectedly. Reload to play on; your progress is saved.'); },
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
      progress(share * Math.min(1, got / size), 'Loading…');
    }
    const bytes = new Uint8Array(got);
    let at = 0;
    for (const chunk of chunks) {
      bytes.set(chunk, at);
      at += chunk.length;
    }
    return bytes;
  }

  const downloadFailed = function () { showError('The game could not be downloaded. Check the connection and reload.'); };
  download('tidyisles.wasm', 0.8).then(function (wasm) {
    window.Module.wasmBinary = wasm;
    const script = document.createElement('script');
    script.src = 'tidyisles.js';
    script.onerror = downloadFailed;
    document.body.appendChild(script);
  }, downloadFailed);
})();
