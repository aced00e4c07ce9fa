// SPDX-License-Identifier: MIT
// Keeps the site working without a network. Every request goes to the
// network first, so that a new build is seen as soon as it is there, and
// what came back is kept; without a network the kept copy answers. The site
// is kept whole at installation, so that a reload works offline even before
// every file has been asked for. Paths are relative to this file, so the site
// may live under any path of a static host.
'use strict';

const kCache = 'orbit-simulator';
const kSite = [
  './', 'index.html', 'page.js', 'page.css', 'orbit.js', 'orbit.wasm', 'manifest.webmanifest',
  'favicon.png', 'icon-192.png', 'icon-512.png', 'orbit-simulator.html',
];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(kCache).then((cache) => cache.addAll(kSite)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(self.clients.claim());
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== location.origin) {
    return;
  }
  event.respondWith(fetch(request).then((response) => {
    if (response.ok) {
      const copy = response.clone();
      event.waitUntil(caches.open(kCache).then((cache) => cache.put(request, copy)));
    }
    return response;
  }).catch(() => caches.match(request, {ignoreSearch: true}).then((kept) => kept ?? Response.error())));
});
