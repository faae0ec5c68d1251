// The page around the game: the loading bar, the service worker that keeps
// the game's files for offline play, and the settings the compiled module
// reads when it starts (host.js, compiled in, does the rest).
'use strict';

(function () {
  const params = new URLSearchParams(location.search);
  const fill = document.getElementById('fill');
  const status = document.getElementById('status');
  const loading = document.getElementById('loading');

  function progress(fraction, text) {
    const pct = Math.max(0, Math.min(100, Math.round(fraction * 100)));
    fill.style.width = pct + '%';
    loading.setAttribute('aria-valuenow', String(pct));
    if (text !== undefined) status.textContent = text;
  }

  // Every file of the game stays in the browser after the first visit. The
  // test page registers it too: going offline and reloading is one of its
  // checks.
  if ('serviceWorker' in navigator && (location.protocol === 'https:' || location.hostname === '127.0.0.1' ||
                                       location.hostname === 'localhost')) {
    navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));
  }

  let dependencies = 0;
  window.Module = {
    canvas: document.getElementById('canvas'),
    // Test pages step the game's clock themselves (host.js).
    marelTestMode: params.get('test') === '1',
    marelSeed: params.has('seed') ? Number(params.get('seed')) >>> 0 : null,
    print: (text) => console.log(text),
    printErr: (text) => console.warn(text),
    // The data package reports "Downloading data... (loaded/total)".
    setStatus(text) {
      const m = /\((\d+(?:\.\d+)?)\/(\d+(?:\.\d+)?)\)/.exec(text || '');
      if (m) progress(Number(m[1]) / Number(m[2]), 'Loading…');
    },
    monitorRunDependencies(left) {
      dependencies = Math.max(dependencies, left);
      if (left === 0) progress(1);
    },
    marelStarted() {
      progress(1, '');
      loading.classList.add('done');
    },
    marelFailed(text) {
      status.textContent = text;
      fill.style.background = '#e05a47';
    },
    onAbort(what) {
      status.textContent = 'The game could not start: ' + what;
    },
  };
})();
