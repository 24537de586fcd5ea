// The hosted page's offline copy: on installing, its files go into a cache
// named by the version and the files' digest (kCache and kFiles stand
// above, written by build_worker.js); the page's requests are answered from
// that cache first, so a reload without network still runs. A page of
// other files brings another worker, whose cache replaces this one. The
// caches are the origin's, shared by every copy of the page on one host
// (/a/ and /b/ of one site): each copy's cache carries its scope too, and
// a copy deletes only its own older ones.
"use strict";

const kScope = self.registration.scope;
const kScopeCache = `${kCache} ${kScope}`;

self.addEventListener("install", (event) => {
  // Checked with the host (a 304 when unchanged), so that the cache never
  // holds files older than the ones this worker was built with.
  const requests = kFiles.map((name) => new Request(name, { cache: "no-cache" }));
  event.waitUntil(caches.open(kScopeCache).then((cache) => cache.addAll(requests))
    .then(() => self.skipWaiting()));
});

self.addEventListener("activate", (event) => {
  const others = caches.keys().then((names) => Promise.all(names
    .filter((name) => name.startsWith(kCachePrefix) && name.endsWith(" " + kScope) && name !== kScopeCache)
    .map((name) => caches.delete(name))));
  event.waitUntil(others.then(() => self.clients.claim()));
});

// The address of the folder itself is its index.html; ?args= picks options.
async function answer(request) {
  const cache = await caches.open(kScopeCache);
  const folder = new URL("./", self.location).href;
  const name = request.url.split(/[?#]/)[0] === folder ? "index.html" : request;
  return (await cache.match(name, { ignoreSearch: true })) || fetch(request);
}

self.addEventListener("fetch", (event) => {
  if (event.request.method === "GET" && event.request.url.startsWith(self.location.origin + "/")) {
    event.respondWith(answer(event.request));
  }
});
