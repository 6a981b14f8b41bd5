// The browser build's service worker: after the first visit the game starts and plays with no
// network. scripts/web-site.mjs writes it into the site with the build's file list and a version
// made from the files' contents, so a new build is a new worker: the browser installs it next
// to the running one, it fetches the new files into a cache of its own, takes over, and drops the
// old cache; the visit after that runs the new build. Saved progress lives in IndexedDB, which
// the worker never touches.
const VERSION = '__NESTWORK_VERSION__';
const FILES = __NESTWORK_FILES__;
const CACHE = 'nestwork-' + VERSION;

self.addEventListener('install', (event) => {
  event.waitUntil((async () => {
    const cache = await caches.open(CACHE);
    // Past the browser's HTTP cache: the files of this build, not older copies.
    await cache.addAll(FILES.map((f) => new Request(f, { cache: 'reload' })));
    await self.skipWaiting();
  })());
});

self.addEventListener('activate', (event) => {
  event.waitUntil((async () => {
    for (const name of await caches.keys())
      if (name.startsWith('nestwork-') && name !== CACHE) await caches.delete(name);
    await self.clients.claim();
  })());
});

// The game's own files from the cache (a page visit is its index.html); anything else, and a
// file the cache lacks, from the network.
self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  event.respondWith((async () => {
    const cache = await caches.open(CACHE);
    const hit = request.mode === 'navigate'
      ? (await cache.match(request, { ignoreSearch: true })) || (await cache.match('index.html'))
      : await cache.match(request, { ignoreSearch: true });
    return hit || fetch(request);
  })());
});
