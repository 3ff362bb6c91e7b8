// The page after one visit, with the server gone, in one browser profile:
//   node offline.js DIR SESSION PLOT
// DIR holds the sites (a/: the build; b/: a changed build; c/, d/: changed
// builds a host serves half: a file missing, a file of the build before) and the
// native program's ends: native-title/end.png (the title, '{wait}'),
// native-session/end.png + status (the key script SESSION), native-plot/temp.gi
// + temp.svg (plot's picture file by PLOT, and the native gi2svg's SVG of it).
// Prints "ok ..." or "FAIL ..." for each check (status 1 on any FAIL) and the
// figures: the bytes of the cached set, ms to the title online and offline.
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const { files, launch, waitStatus, frameBytes } = require('./browser');
const { pngpixels } = require('./pngpixels');

const [dir, session, plot] = process.argv.slice(2);
let failed = false;
const check = (ok, what, why = '') => {
  console.log((ok ? 'ok ' : 'FAIL ') + what + (ok || !why ? '' : ': ' + why));
  if (!ok) failed = true;
  return ok;
};
const lines = (file) => fs.readFileSync(file, 'utf8').split('\n').filter((l) => l);

// One address whose server can stop (every open connection with it) and come
// back serving another folder.
function host() {
  let folder = null, server = null, port = 0;
  const sockets = new Set();
  return {
    get base() { return 'http://127.0.0.1:' + port + '/'; },
    port: () => port,
    start(site) {
      folder = path.join(dir, site);
      server = http.createServer(files(() => folder));
      server.on('connection', (s) => { sockets.add(s); s.on('close', () => sockets.delete(s)); });
      return new Promise((resolve) => server.listen(port, '127.0.0.1', () => { port = server.address().port; resolve(); }));
    },
    stop() {
      for (const s of sockets) s.destroy();
      return new Promise((resolve) => server.close(resolve));
    },
  };
}

// The build a site's worker keeps: "VERSION-HASH16", from its sw.js.
function buildOf(site) {
  const text = fs.readFileSync(path.join(dir, site, 'sw.js'), 'utf8');
  return text.match(/'([^']+)-' \+ HASH/)[1] + '-' + text.match(/HASH = '([0-9a-f]{64})'/)[1].slice(0, 16);
}

const pageErrors = [];
async function open(browser, address) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => pageErrors.push(address + ': ' + e.message));
  if (process.env.DEBUG_OFFLINE) {
    page.on('console', (m) => console.log('console: ' + m.text()));
    page.on('requestfailed', (r) => console.log('failed: ' + r.url() + ' ' + (r.failure() && r.failure().errorText)));
    page.on('response', (r) => console.log('response: ' + r.url() + ' ' + r.status() + ' sw=' + r.fromServiceWorker()));
  }
  // The browser's own offers to install are kept from the page (noted), so that
  // the button is seen hidden with none and shown with the test's own.
  await page.evaluateOnNewDocument(() => window.addEventListener('beforeinstallprompt', (e) => {
    if (e.isTrusted) {
      window.browserOffered = true;
      e.stopImmediatePropagation();
    }
  }));
  await page.goto(address);
  return page;
}

// The title screen: the program waits for its first key, nothing refused.
async function title(page) {
  try {
    await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 60000, polling: 20 });
  } catch (e) {
    return 'no wait for a key: ' + await page.$eval('#endtext', (e) => e.textContent).catch(() => '?');
  }
  return await page.$eval('#end', (e) => e.hidden) ? '' : 'the end line: ' + await page.$eval('#endtext', (e) => e.textContent);
}

// The worker's state as the page sees it: the caches of the origin (names and,
// for each, its files and their bytes), the controller's build, a waiting one.
async function state(page) {
  return page.evaluate(async () => {
    const caches_ = {};
    for (const name of await caches.keys()) {
      const cache = await caches.open(name);
      const files = {};
      for (const request of await cache.keys())
        files[request.url] = (await (await cache.match(request)).arrayBuffer()).byteLength;
      caches_[name] = files;
    }
    const controller = navigator.serviceWorker.controller;
    const build = controller ? await new Promise((resolve) => {
      const channel = new MessageChannel();
      channel.port1.onmessage = (e) => resolve(e.data);
      controller.postMessage('build', [channel.port2]);
      setTimeout(() => resolve('no answer'), 5000);
    }) : null;
    const registration = await navigator.serviceWorker.getRegistration();
    return { caches: caches_, build, waiting: !!(registration && registration.waiting) };
  });
}

// The page's caches are the one of the site's build (alone, or among others),
// holding every file of the site but the worker.
function holdsSite(s, site, base, alone = true) {
  const name = 'minsurf ' + base + ' ' + buildOf(site);
  const names = Object.keys(s.caches);
  if (alone ? names.length !== 1 || names[0] !== name : !names.includes(name))
    return 'caches ' + JSON.stringify(names) + ', not ' + (alone ? 'only ' : '') + '"' + name + '"';
  const want = lines(path.join(dir, site, 'site-files.txt')).filter((f) => f !== 'sw.js');
  const held = s.caches[name];
  for (const f of want) {
    if (held[base + f] !== fs.statSync(path.join(dir, site, f)).size) return f + ' not held whole (' + held[base + f] + ' bytes)';
  }
  if (Object.keys(held).length !== want.length) return Object.keys(held).length + ' files held, not ' + want.length;
  return '';
}

// The build a page is: the mark the test put in the changed ones' index.html.
const buildMark = (page) => page.evaluate(() => {
  const mark = document.querySelector('meta[name=build]');
  return mark ? mark.content : 'a';
});

const samePixels = (png, file) => {
  const a = pngpixels(png), b = pngpixels(fs.readFileSync(file));
  return a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
};

async function downloads(page, folder) {
  fs.mkdirSync(folder, { recursive: true });
  const cdp = await page.target().createCDPSession();
  await cdp.send('Browser.setDownloadBehavior', { behavior: 'allow', downloadPath: folder });
}
async function downloaded(folder, name) {
  const file = path.join(folder, name);
  for (let i = 0; i < 200 && !fs.existsSync(file); ++i) await new Promise((r) => setTimeout(r, 50));
  return fs.existsSync(file) ? fs.readFileSync(file) : null;
}

// The install button: hidden until the browser offers (an offer made here as
// the browser makes it), then asks the browser once; gone once installed.
async function installButton(page, words) {
  const shown = () => page.$eval('#install', (b) => !b.hidden && getComputedStyle(b).display !== 'none');
  if (await shown()) return 'shown with no offer';
  const taken = await page.evaluate(() => {
    const offer = new Event('beforeinstallprompt', { cancelable: true });
    offer.prompt = () => { window.prompted = (window.prompted || 0) + 1; return Promise.resolve(); };
    window.dispatchEvent(offer);
    return offer.defaultPrevented;
  });
  if (!taken || !await shown()) return 'the offer not taken';
  const text = await page.$eval('#install', (b) => b.textContent);
  if (text !== words) return 'it says "' + text + '"';
  await page.click('#install');
  if (await page.evaluate(() => window.prompted) !== 1 || await shown()) return 'the click did not ask the browser once';
  await page.evaluate(() => { const o = new Event('beforeinstallprompt'); o.prompt = () => {}; window.dispatchEvent(o); });
  await page.evaluate(() => window.dispatchEvent(new Event('appinstalled')));
  return await shown() ? 'still shown once installed' : '';
}

(async () => {
  const site = host();
  const profile = path.join(dir, 'profile');
  let browser = await launch({ userDataDir: profile });
  const figures = {};
  try {
    // ---- the first visit, online: the worker comes and keeps the whole site
    await site.start('a');
    const base = site.base;
    let page = await open(browser, base + 'index.html');
    check(!await title(page), 'online: the title screen', await title(page));
    figures.online = await page.evaluate(() => minsurf.page.firstWait);
    await page.evaluate(() => navigator.serviceWorker.ready);
    await page.waitForFunction(() => navigator.serviceWorker.controller, { timeout: 30000 });
    let s = await state(page);
    check(!holdsSite(s, 'a', base), 'the first visit keeps every file of the site', holdsSite(s, 'a', base));
    figures.offered = await page.evaluate(() => !!window.browserOffered);
    figures.bytes = Object.values(Object.values(s.caches)[0] || {}).reduce((a, b) => a + b, 0);

    // The manifest as the browser reads it, its icons loaded.
    const cdp = await page.target().createCDPSession();
    const got = await cdp.send('Page.getAppManifest');
    const m = JSON.parse(got.data || '{}');
    check(got.errors.length === 0 && m.name && m.start_url && m.display === 'standalone',
      'the manifest parses, with a name, start_url and display standalone', JSON.stringify(got.errors));
    const icons = await page.evaluate(async (list) => Promise.all(list.map((icon) => new Promise((resolve) => {
      const img = new Image();
      img.onload = () => resolve({ ...icon, got: img.naturalWidth + 'x' + img.naturalHeight });
      img.onerror = () => resolve({ ...icon, got: 'none' });
      img.src = new URL(icon.src, document.querySelector('link[rel=manifest]').href).href;
    }))), m.icons || []);
    const wrong = icons.filter((i) => i.got !== i.sizes);
    check(icons.length && !wrong.length, 'every icon of the manifest loads at its size', JSON.stringify(wrong));
    check(icons.some((i) => parseInt(i.sizes, 10) >= 192 && (i.purpose || 'any').includes('any')) &&
      icons.some((i) => (i.purpose || '').includes('maskable')), 'icons: 192 px or more, and a maskable one');
    const { installabilityErrors } = await cdp.send('Page.getInstallabilityErrors');
    check(installabilityErrors.length === 0, 'the browser finds the page installable', JSON.stringify(installabilityErrors));

    // ---- the server gone: a reload, new pages of every kind
    await site.stop();
    await page.reload();
    check(!await title(page), 'offline: a reload shows the title screen', await title(page));
    await page.close();

    page = await open(browser, base);
    check(!await title(page), 'offline: a new page at the folder\'s address', await title(page));
    figures.offline = await page.evaluate(() => minsurf.page.firstWait);
    check(!await installButton(page, 'Установить · Install'), 'the install button (Russian)', await installButton(page, 'Установить · Install'));
    await downloads(page, path.join(dir, 'shots'));
    await page.click('#shot');
    const shot = await downloaded(path.join(dir, 'shots'), 'minsurf-001.png');
    check(shot && pngpixels(shot).width === 1280, 'offline: the screenshot downloads');
    await page.close();

    page = await open(browser, base + 'index.html?lang=en&fps=0');
    check(!await title(page), 'offline: ?lang=en', await title(page));
    check(!await installButton(page, 'Install'), 'the install button (English)', await installButton(page, 'Install'));
    await page.close();

    // Scripted runs, ended as the native ones.
    const runs = [
      ['the title by ?keys=', 'index.html?keys=' + encodeURIComponent('{wait}'), 'native-title', 'status 3'],
      ['a session by ?keys=', 'index.html?touch=1&keys=' + encodeURIComponent(session), 'native-session',
        fs.readFileSync(path.join(dir, 'native-session', 'status'), 'utf8').trim()],
    ];
    for (const [what, query, native, want] of runs) {
      page = await open(browser, base + query);
      const status = await waitStatus(page, 120000).catch(() => 'no end');
      check(status === want && samePixels(await frameBytes(page), path.join(dir, native, 'end.png')),
        'offline: ' + what + ' ends as the native program (' + want + ', the last frame pixel for pixel)', status);
      await page.close();
    }

    // plot's picture file and its SVG offered and downloaded offline.
    page = await open(browser, base + 'index.html?program=plot&keys=' + encodeURIComponent(plot));
    await waitStatus(page, 60000).catch(() => 'no end');
    await downloads(page, path.join(dir, 'files'));
    for (const name of ['temp.gi', 'temp.svg']) {
      const links = await page.$$('#files a');
      let link = null;
      for (const l of links) if (await l.evaluate((a) => a.textContent) === name) link = l;
      if (link) await link.click();
      const bytes = link && await downloaded(path.join(dir, 'files'), name);
      check(bytes && bytes.equals(fs.readFileSync(path.join(dir, 'native-plot', name))),
        'offline: plot\'s ' + name + ' downloads as the native one');
    }
    await page.close();

    // A new start of the browser in the same profile, still offline.
    await browser.close();
    browser = await launch({ userDataDir: profile });
    page = await open(browser, base + 'index.html?keys=' + encodeURIComponent('{wait}') + '&adapter=vga');
    const again = await waitStatus(page, 60000).catch(() => 'no end');
    check(again === 'status 3' && samePixels(await frameBytes(page), path.join(dir, 'native-title', 'end.png')),
      'offline, the browser started anew: the title', again);
    await page.close();

    // ---- a changed build: the next visit online fetches it, the one after
    // (offline here) is that build, the old cache gone.
    await site.start('b');
    page = await open(browser, base);
    check(!await title(page), 'online, a new build on the host: the title', await title(page));
    await page.waitForFunction(async (name) => (await caches.keys()).includes(name) &&
      !(await navigator.serviceWorker.getRegistration()).installing,
    { timeout: 60000, polling: 100 }, 'minsurf ' + base + ' ' + buildOf('b')).catch(() => {});
    s = await state(page);
    check(!holdsSite(s, 'b', base, false) && await buildMark(page) === 'a',
      'the new build installed whole, the visit going on as the build it began with', holdsSite(s, 'b', base, false));
    // The same tab goes on to the page (as Start again does): its old page
    // still there while the new one loads.
    await site.stop();
    const visited = Date.now();
    await page.goto(base + 'index.html?keys=' + encodeURIComponent('{wait}'));
    await page.waitForFunction(() => document.querySelector('meta[name=build]'), { timeout: 60000, polling: 50 }).catch(() => {});
    figures.handover = Date.now() - visited;
    const next = await waitStatus(page, 60000).catch(() => 'no end');
    await page.waitForFunction(async () => {
      const r = await navigator.serviceWorker.getRegistration();
      return r.active && r.active.state === 'activated' && !r.waiting;
    }, { timeout: 30000, polling: 100 }).catch(() => {});
    s = await state(page);
    check(await buildMark(page) === 'b' && next === 'status 3' && s.build === buildOf('b'),
      'the visit after: the new build, from its cache alone', await buildMark(page) + ', ' + next + ', ' + s.build);
    check(!holdsSite(s, 'b', base), 'the old cache gone, the new one whole', holdsSite(s, 'b', base));
    await page.close();

    // ---- builds a host serves half: no install, the set before it kept whole.
    for (const [what, half] of [['a file missing', 'c'], ['a file of the build before', 'd']]) {
      await site.start(half);
      page = await open(browser, base);
      const ended = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update().catch(() => {});
        const w = registration.installing;
        if (w) await new Promise((resolve) => {
          w.addEventListener('statechange', () => { if (w.state === 'redundant' || w.state === 'installed') resolve(); });
          if (w.state === 'redundant' || w.state === 'installed') resolve();
        });
        return w ? w.state : 'no install';
      });
      s = await state(page);
      check(ended === 'redundant' && !s.waiting && !holdsSite(s, 'b', base) && s.build === buildOf('b'),
        'a host with ' + what + ': the install fails, the build kept whole',
        ended + ', ' + holdsSite(s, 'b', base) + ', ' + s.build);
      await page.close();
      await site.stop();
    }
    page = await open(browser, base);
    check(!await title(page) && await buildMark(page) === 'b', 'offline after them: still the kept build', await title(page));
    await page.close();
  } finally {
    await browser.close().catch(() => {});
  }

  // ---- a host that is neither HTTPS nor this machine: no worker, the page as ever
  const insecure = await launch({ userDataDir: path.join(dir, 'profile2'), args: ['--host-resolver-rules=MAP minsurf.test 127.0.0.1'] });
  try {
    await site.start('a');
    const page = await open(insecure, 'http://minsurf.test:' + site.port() + '/index.html');
    const why = await title(page);
    const worker = await page.evaluate(() => ({ secure: window.isSecureContext, worker: 'serviceWorker' in navigator }));
    check(!why && !worker.secure && !worker.worker, 'a plain HTTP host elsewhere: no worker, the title as ever', why + JSON.stringify(worker));
    await site.stop();
  } finally {
    await insecure.close();
  }

  check(pageErrors.length === 0, 'no page errors', pageErrors.join('; '));
  console.log(`figures: cached set ${figures.bytes} bytes; to the title online ${Math.round(figures.online)} ms, ` +
    `offline ${Math.round(figures.offline)} ms; a new build's page after ${figures.handover} ms; the browser offered to install: ${figures.offered ? 'yes' : 'no'}`);
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.log('FAIL ' + String(e && e.stack || e)); process.exit(1); });
