// Keeps the game's files in the browser, so that after one visit the game
// starts and plays with no network. The build fills in the lists and a
// version made from the files' contents; a new build gets a cache of its own
// and the old one is dropped once it takes over.
//
// The page, the module and the shared data are kept at installation. Of the
// two picture packages a device keeps the one its page uses: as the page
// fetches it, or when the page names it (a first visit fetched it before this
// worker ran). A device that changes class fetches the other one then.
'use strict';

const MAREL_VERSION = '@VERSION@';
const MAREL_SHELL = ['./'].concat(@SHELL@);
const MAREL_PICTURES = @PICTURES@;
const MAREL_CACHE = 'marel-' + MAREL_VERSION;

const marelGameFile = (url) => {
  const u = new URL(url);
  if (u.origin !== self.location.origin) return false;
  const name = u.pathname.slice(u.pathname.lastIndexOf('/') + 1);
  return MAREL_PICTURES.includes(name) || MAREL_SHELL.includes(name) || name === '';
};

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(MAREL_CACHE).then((cache) => cache.addAll(MAREL_SHELL)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('marel-') && k !== MAREL_CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// {keep: [file names]}: those of this build's picture packages that are not
// kept yet are fetched and kept; the reply on the message's port says so.
self.addEventListener('message', (event) => {
  const port = event.ports && event.ports[0];
  const names = (event.data && Array.isArray(event.data.keep) ? event.data.keep : []).filter((n) => MAREL_PICTURES.includes(n));
  const done = caches.open(MAREL_CACHE).then((cache) =>
    Promise.all(names.map((n) => cache.match(n).then((hit) => hit || cache.add(n)))));
  event.waitUntil(done.then(() => port && port.postMessage({ ok: true }),
                            (e) => port && port.postMessage({ ok: false, error: String(e) })));
});

// The game's own files come from the cache first (the page's query, such as
// ?test=1, does not make another file); a game file not kept yet is kept as
// it arrives; anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !marelGameFile(request.url)) return;
  event.respondWith(
    caches.open(MAREL_CACHE).then((cache) => cache.match(request, { ignoreSearch: true }).then((hit) => {
      if (hit) return hit;
      return fetch(request).then((response) => {
        if (response.ok && response.status === 200) cache.put(request, response.clone());
        return response;
      });
    })));
});
