// The page's service worker: after one visit the page runs without the network.
// The build writes this file from its template (web/offline.cmake) with the
// build's name (the version and a hash of every file the site serves) and the
// list of those files (site-files.txt, but this one), so that every build is a
// new worker to the browser.
//
// Install: every file afresh from the host, checked against the build's hash,
// then into a cache of its own; a file missing or from another build (a host
// half-way through an upload) fails the install and leaves the set before it
// as it was. The page and its programs therefore always come from one build.
// Activate: the caches of older builds go. Fetch: the page (any query: it is
// read by the page itself) and its files from the cache, online or not;
// anything else from the network. A newer build, once installed, waits until
// a page of the one before has all its files and tells it to start ('take
// over'); it starts when the browser lets the older worker go, and the next
// visit is that build's (web/page-install.js: a visit opened before it starts
// loads again from it once it has).
'use strict';
const HASH = '@WEB_HASH@';
const BUILD = '@WEB_VERSION@-' + HASH.slice(0, 16);
const FILES = [@WEB_FILES@];
const PAGE = 'index.html';
const SCOPE = self.registration.scope;
const PREFIX = 'minsurf ' + SCOPE + ' ';
const CACHE = PREFIX + BUILD;

async function hex(bytes) {
  const digest = new Uint8Array(await crypto.subtle.digest('SHA-256', bytes));
  return Array.from(digest, (b) => b.toString(16).padStart(2, '0')).join('');
}

// The hash as the build takes it: of the lines "NAME SHA-256\n", in the list's order.
async function buildHash(bodies) {
  let lines = '';
  for (const [name, , body] of bodies) lines += name + ' ' + (await hex(body)) + '\n';
  return hex(new TextEncoder().encode(lines));
}

async function fill() {
  const bodies = await Promise.all(FILES.map(async (name) => {
    const response = await fetch(new Request(SCOPE + name, { cache: 'no-store' }));
    if (!response.ok) throw new Error(name + ': ' + response.status + ' ' + response.statusText);
    return [name, response, await response.clone().arrayBuffer()];
  }));
  if ((await buildHash(bodies)) !== HASH)
    throw new Error('the host serves files of another build than ' + BUILD);
  await caches.delete(CACHE);
  const cache = await caches.open(CACHE);
  try {
    for (const [name, response] of bodies) await cache.put(SCOPE + name, response);
  } catch (e) {
    await caches.delete(CACHE);
    throw e;
  }
}

self.addEventListener('install', (event) => event.waitUntil(fill()));

self.addEventListener('activate', (event) => event.waitUntil((async () => {
  let older = false;
  for (const name of await caches.keys()) {
    if (name.startsWith(PREFIX) && name !== CACHE) {
      older = true;
      await caches.delete(name);
    }
  }
  // The first build here takes the page that installed it at once (its later
  // files, gi2svg's, then come from the cache too); a newer one takes the
  // pages of the one before when one of them tells it to (web/page-install.js).
  if (!older) await self.clients.claim();
})()));

self.addEventListener('message', (event) => {
  if (event.data === 'take over') self.skipWaiting();
  else if (event.data === 'build' && event.ports[0]) event.ports[0].postMessage(BUILD);
});

async function fromCache(name, request) {
  const hit = await caches.match(SCOPE + name, { cacheName: CACHE });
  return hit || fetch(request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  const url = new URL(request.url);
  const name = (url.origin + url.pathname).slice(SCOPE.length);
  if (request.mode === 'navigate' && (name === '' || name === PAGE)) event.respondWith(fromCache(PAGE, request));
  else if (FILES.includes(name)) event.respondWith(fromCache(name, request));
});
