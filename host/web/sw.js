// Keeps every file of the game in the browser at the first visit, so that the
// game starts and plays with no network afterwards. The build fills in the
// list of files and a version made from their contents; a new build gets a
// cache of its own and the old one is dropped once it takes over.
'use strict';

const MAREL_VERSION = '@VERSION@';
const MAREL_FILES = ['./'].concat(@FILES@);
const MAREL_CACHE = 'marel-' + MAREL_VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(MAREL_CACHE).then((cache) => cache.addAll(MAREL_FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(
    caches.keys()
      .then((keys) => Promise.all(keys.filter((k) => k.startsWith('marel-') && k !== MAREL_CACHE).map((k) => caches.delete(k))))
      .then(() => self.clients.claim()));
});

// The game's own files come from the cache first (the page's query, such as
// ?test=1, does not make another file); anything else goes to the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(
    caches.open(MAREL_CACHE)
      .then((cache) => cache.match(request, { ignoreSearch: true }))
      .then((hit) => hit || fetch(request)));
});
