// Offline play: the whole game is cached on the first visit and served from the cache
// after that. The cache is named after the build, so a new build replaces it.
const CACHE = 'tidyisles-@BUILD_ID@';
const FILES = ['./', 'index.html', 'style.css', 'page.js', 'page-texts.js', 'tidyisles.js', 'tidyisles.wasm',
  'tidyisles.data', 'manifest.webmanifest', 'icon.svg', 'icon-maskable.png', 'apple-touch-icon.png'];

self.addEventListener('install', (event) => {
  event.waitUntil(caches.open(CACHE).then((cache) => cache.addAll(FILES)).then(() => self.skipWaiting()));
});

self.addEventListener('activate', (event) => {
  event.waitUntil(caches.keys()
    .then((keys) => Promise.all(keys.filter((k) => k.startsWith('tidyisles-') && k !== CACHE).map((k) => caches.delete(k))))
    .then(() => self.clients.claim()));
});

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || new URL(request.url).origin !== self.location.origin) return;
  // ignoreVary: the server varies by Accept-Encoding, and the cached copy is already decoded.
  event.respondWith(caches.match(request, { ignoreSearch: true, ignoreVary: true }).then((hit) => hit || fetch(request)));
});
