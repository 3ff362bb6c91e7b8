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

// The cache this worker serves from: its own, or, once it has handed the page
// over to a newer build (below), that build's, for every page from then on
// until the newer worker takes over (the browser may keep this one a while).
// The handing over is noted in its own cache too, for this worker started anew.
const HANDED = SCOPE + '.handed-over';
let serving = null;
async function servingCache() {
  if (serving === null) {
    const note = await caches.match(HANDED, { cacheName: CACHE });
    serving = note ? await note.text() : CACHE;
  }
  return serving;
}

async function fromCache(name, request) {
  const hit = await caches.match(SCOPE + name, { cacheName: await servingCache() });
  return hit || fetch(request);
}

// The build of a worker, as it says it.
function buildOf(worker) {
  return new Promise((resolve) => {
    const channel = new MessageChannel();
    channel.port1.onmessage = (e) => resolve(e.data);
    worker.postMessage('build', [channel.port2]);
    setTimeout(() => resolve(null), 3000);
  });
}

// A visit to the page while a newer build waits, installed whole: the page
// comes from that build's cache and so do its files from now on; the newer
// worker, told to start now, takes over once this one has answered.
async function visit(event) {
  const waiting = self.registration.waiting;
  const build = waiting && await buildOf(waiting);
  if (build) {
    const cacheName = PREFIX + build;
    const hit = await caches.match(SCOPE + PAGE, { cacheName });
    if (hit) {
      serving = cacheName;
      await (await caches.open(CACHE)).put(HANDED, new Response(cacheName));
      waiting.postMessage('take over');
      return hit;
    }
  }
  return fromCache(PAGE, event.request);
}

self.addEventListener('fetch', (event) => {
  const request = event.request;
  if (request.method !== 'GET' || !request.url.startsWith(SCOPE)) return;
  const url = new URL(request.url);
  const name = (url.origin + url.pathname).slice(SCOPE.length);
  if (request.mode === 'navigate' && (name === '' || name === PAGE)) event.respondWith(visit(event));
  else if (FILES.includes(name)) event.respondWith(fromCache(name, request));
});
