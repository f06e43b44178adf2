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

  window.tidyPage = Object.freeze({ progress: progress, firstFrame: firstFrame, showError: showError });

  function hasWebGL2() {
    try {
      return !!document.createElement('canvas').getContext('webgl2');
    } catch (e) {
      return false;
    }
  }
  if (!window.WebAssembly || !hasWebGL2()) {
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

  // Downloads are most of the wait; the engine's start takes the last tenth.
  let totalDependencies = 0;
  window.Module = {
    canvas: canvas,
    setStatus: function (text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+)\)/.exec(text || '');
      if (m) progress(0.9 * Number(m[1]) / Math.max(1, Number(m[2])), 'Loading…');
    },
    monitorRunDependencies: function (left) {
      totalDependencies = Math.max(totalDependencies, left);
      if (left === 0) progress(0.95, 'Starting…');
    },
    print: function (text) { console.log(text); },
    printErr: function (text) { console.warn(text); },
    onAbort: function () { showError('The game stopped unexpectedly. Reload to play on; your progress is saved.'); },
  };

  if ('serviceWorker' in navigator && location.protocol !== 'file:') {
    window.addEventListener('load', function () {
      navigator.serviceWorker.register('sw.js').catch(function (e) {
        console.warn('Offline play is not available: ' + e);
      });
    });
  }

  const script = document.createElement('script');
  script.src = 'tidyisles.js';
  script.onerror = function () { showError('The game could not be downloaded. Check the connection and reload.'); };
  document.body.appendChild(script);
})();
