// The page around the game: the loading bar, the service worker that keeps
// the game's files for offline play, the choice of picture set, and the
// settings the compiled module reads when it starts (host.js, compiled in,
// does the rest).
'use strict';

// Screens at least this many device pixels tall show the 2x pictures, as the
// game's texture cache decides; the build writes in the game's own number.
const MAREL_TWICE_SCALE_MIN_HEIGHT = Number('@TWICE_SCALE_MIN_HEIGHT@');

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
  const canKeep = 'serviceWorker' in navigator && (location.protocol === 'https:' ||
                                                   location.hostname === '127.0.0.1' || location.hostname === 'localhost');
  if (canKeep) navigator.serviceWorker.register('sw.js').catch((e) => console.warn('service worker: ' + e));

  // The picture set of a window this tall in device pixels (the canvas's
  // backing height, as host.js sizes it).
  function pictureScaleFor(heightPixels) {
    return heightPixels >= MAREL_TWICE_SCALE_MIN_HEIGHT ? 2 : 1;
  }
  function canvasHeightPixels() {
    const dpr = window.devicePixelRatio || 1;
    return Math.max(1, Math.round(document.getElementById('canvas').getBoundingClientRect().height * dpr));
  }
  const packageOf = (scale) => 'marel-pictures-' + scale + 'x';

  function addScript(src) {
    return new Promise((resolve, reject) => {
      const s = document.createElement('script');
      s.src = src;
      s.async = false; // in the order added: the data loaders before the module
      s.onload = resolve;
      s.onerror = () => reject(new Error('cannot load ' + src));
      document.body.appendChild(s);
    });
  }

  // Resolved when the data packages asked for so far are in the module's
  // files (the module counts them as run dependencies).
  let dataWaiters = [];
  let dataPending = 0;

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
      dataPending = left;
      if (left === 0) {
        progress(1);
        const waiters = dataWaiters;
        dataWaiters = [];
        waiters.forEach((w) => w());
      }
    },
    marelPictureScaleFor: pictureScaleFor,
    marelPictureScale: 0,
    // Loads the picture package of `scale` (once) and resolves when its files
    // are there; host.js asks again when the window changed class while the
    // page was loading.
    marelLoadPictures(scale) {
      const name = packageOf(scale);
      if (!loadedPackages.has(name)) {
        const loaded = addScript(name + '.js').then(() => new Promise((resolve) => {
          if (dataPending === 0 && window.Module.calledRun) resolve();
          else dataWaiters.push(resolve);
        }));
        loadedPackages.set(name, loaded);
        kept.push(loaded.then(() => keepPackage(name)));
      }
      return loadedPackages.get(name);
    },
    // Resolves once the service worker keeps every package loaded so far.
    marelPicturesKept: () => Promise.all(kept),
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

  // A first visit fetched its files before the service worker ran: it is
  // told which picture package this page uses, to keep it for next time.
  function keepPackage(name) {
    if (!canKeep) return Promise.resolve();
    return navigator.serviceWorker.ready.then((reg) => new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => {
        if (!e.data || !e.data.ok) {
          console.warn('service worker: cannot keep ' + name + ' (' + (e.data && e.data.error) + ')');
        }
        resolve();
      };
      reg.active.postMessage({ keep: [name + '.js', name + '.data'] }, [channel.port2]);
    }));
  }
  const loadedPackages = new Map();
  const kept = [];

  // Sounds and the rest first, then the pictures this screen shows, then the
  // module, which starts once every package is in.
  // (A test page may ask for the other set first: the game must still get its
  // own, as when a window changes class while the page loads.)
  let scale = pictureScaleFor(canvasHeightPixels());
  if (window.Module.marelTestMode && params.has('pictures')) scale = Number(params.get('pictures')) === 2 ? 2 : 1;
  window.Module.marelPictureScale = scale;
  addScript('marel-common.js').catch((e) => window.Module.marelFailed('The game could not load: ' + e.message));
  window.Module.marelLoadPictures(scale).catch((e) => window.Module.marelFailed('The game could not load: ' + e.message));
  addScript('marel.js').catch((e) => window.Module.marelFailed('The game could not load: ' + e.message));
})();
