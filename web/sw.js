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
// anything else from the network. A newer build, once installed, waits; the
// next visit to the page starts it (that visit's page is already the new
// build's) - the visit that installed it keeps the build it began with.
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
  // files, gi2svg's, then come from the cache too); a newer one starts with a
  // page of its own (below).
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

// A visit to the page while a newer build waits: that build starts now and the
// page comes from its cache (the page's files then come from its worker).
async function visit(request) {
  const waiting = self.registration.waiting;
  if (waiting) {
    const started = new Promise((resolve) => {
      const done = () => { if (waiting.state === 'activated' || waiting.state === 'redundant') resolve(); };
      waiting.addEventListener('statechange', done);
      setTimeout(resolve, 10000);
      done();
    });
    waiting.postMessage('take over');
    await started;
    if (waiting.state === 'activated') {
      for (const name of (await caches.keys()).filter((n) => n.startsWith(PREFIX) && n !== CACHE)) {
        const hit = await caches.match(SCOPE + PAGE, { cacheName: name });
        if (hit) return hit;
      }
    }
  }
  return fromCache(PAGE, request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  const url = new URL(request.url);
  const name = (url.origin + url.pathname).slice(SCOPE.length);
  if (request.mode === 'navigate' && (name === '' || name === PAGE)) event.respondWith(visit(request));
  else if (FILES.includes(name)) event.respondWith(fromCache(name, request));
});
