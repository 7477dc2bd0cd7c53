// Keeps the game's files for offline play: the network first, so that an update is seen at once,
// and the kept copy when there is no network.
'use strict';
var CACHE = 'wexolo-v1';
var FILES = ['./', 'index.html', 'page.js', 'host.js', 'wexolo.js', 'wexolo.wasm', 'wexolo.data',
  'manifest.webmanifest', 'icon-256.png', 'icon-512.png',
  'music/BGM_Title.mp3', 'music/BGM_InGame.mp3', 'music/BGM_Result.mp3'];

self.addEventListener('install', function(event) {
  event.waitUntil(caches.open(CACHE).then(function(cache) { return cache.addAll(FILES); })
    .then(function() { return self.skipWaiting(); }));
});

self.addEventListener('activate', function(event) {
  event.waitUntil(caches.keys().then(function(names) {
    return Promise.all(names.filter(function(name) { return name !== CACHE; })
      .map(function(name) { return caches.delete(name); }));
  }).then(function() { return self.clients.claim(); }));
});

self.addEventListener('fetch', function(event) {
  var request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith(fetch(request).then(function(response) {
    if (response.ok && response.type === 'basic') {
      var copy = response.clone();
      caches.open(CACHE).then(function(cache) { cache.put(request, copy); });
    }
    return response;
  }).catch(function() {
    return caches.match(request, { ignoreSearch: true }).then(function(kept) {
      return kept || Response.error();
    });
  }));
});
