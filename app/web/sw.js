// The offline copy: every file of one build in one cache, named by the build. A new build's
// worker fills its own cache whole (or not at all) before it takes over, then drops the old
// one, so a start never mixes two builds. Responses carry the cross-origin isolation headers
// the game's threads need, as the server's do.
'use strict';
const BUILD = '@BUILD@';
const FILES = [@FILES@];
const CACHE = 'castaway-' + BUILD;

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' }))))
    .then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((names) => Promise.all(names.filter((n) => n.startsWith('castaway-') && n !== CACHE).map((n) => caches.delete(n))))
    .then(() => self.clients.claim()));
});

function isolated(response) {
  const headers = new Headers(response.headers);
  headers.set('Cross-Origin-Opener-Policy', 'same-origin');
  headers.set('Cross-Origin-Embedder-Policy', 'require-corp');
  headers.set('Cross-Origin-Resource-Policy', 'same-origin');
  return new Response(response.body, { status: response.status, statusText: response.statusText, headers });
}

self.addEventListener('fetch', (event) => {
  const url = new URL(event.request.url);
  if (event.request.method !== 'GET' || url.origin !== location.origin) return;
  // The page itself is asked for with its query (?touch=1): the cached copy is the same page.
  event.respondWith(caches.open(CACHE).then((cache) =>
    cache.match(event.request, { ignoreSearch: url.pathname.endsWith('/') || url.pathname.endsWith('.html') })
      .then((hit) => hit ? isolated(hit) : fetch(event.request).then(isolated))));
});
