// The page as an application. Its service worker (sw.js, made by the build
// from web/sw.js) keeps every file of the page after one visit, so that later
// visits need no network; browsers allow one over HTTPS and from this machine
// (localhost) only, elsewhere the page goes on without it. A new build on the
// host comes with the next visit and is the page from the visit after. Where the browser
// offers to install the page (the manifest, manifest.webmanifest, names it and
// its icons), an "Install" button among the controls asks it; hidden where
// none is offered and once the page is installed.
'use strict';
(function (P) {
  const say = window.minsurfLanguage.say;

  // What waits for the page's own loading and for the program's first wait
  // (for a key, a sleep: page.js tells P.programSettled), its end or its
  // failure to start, at the latest SETTLE_MS after the loading: it need not
  // compete with the program's first second (an unthrottled search runs its
  // whole on the page's thread).
  const SETTLE_MS = 3000;
  const loaded = new Promise((resolve) => window.addEventListener('load', resolve, { once: true }));
  const settled = new Promise((resolve) => {
    P.programSettled = resolve;
    loaded.then(() => setTimeout(resolve, SETTLE_MS));
  });
  const afterStart = Promise.all([loaded, settled]);

  // The page's icon and its manifest (index.html holds an empty icon, so that
  // the browser asks for no icon of its own meanwhile): the browser fetches
  // and decodes the icons once it has them.
  afterStart.then(() => {
    document.querySelector('link[rel=icon]').href = 'minsurf-192.png';
    const manifest = document.createElement('link');
    manifest.rel = 'manifest';
    manifest.href = 'manifest.webmanifest';
    document.head.appendChild(manifest);
  });

  const workers = navigator.serviceWorker;
  if (workers && window.isSecureContext && /^https?:$/.test(location.protocol)) {
    // A newer build, installed whole, starts once this page has all its files
    // (the program's WebAssembly in): from then on the page's worker is that
    // build's, and what the page fetches later (gi2svg's pair) is that build's.
    const programIn = new Promise((resolve) => {
      const wasm = (entry) => entry.name.replace(/[?#].*/, '').endsWith('/' + P.program + '.wasm');
      new PerformanceObserver((list, observer) => {
        if (list.getEntries().some(wasm)) {
          observer.disconnect();
          resolve();
        }
      }).observe({ type: 'resource', buffered: true });
    });
    const installed = (worker) => {
      if (worker.state === 'installed' && workers.controller) programIn.then(() => worker.postMessage('take over'));
    };
    const watch = (worker) => {
      if (!worker) return;
      installed(worker);
      worker.addEventListener('statechange', () => installed(worker));
    };
    // Once the program has started (afterStart): the worker fetches every file
    // of the site anew and hashes it.
    afterStart.then(() => {
      workers.register('sw.js').then((registration) => {
        watch(registration.waiting);
        watch(registration.installing);
        registration.addEventListener('updatefound', () => watch(registration.installing));
      }).catch((e) => console.warn('no service worker: ' + e.message));
    });

    // Opened while such a build waits, this page is still the build before:
    // once the newer one has started the page loads again from it, unless
    // someone has used it meanwhile (then it goes on as it is).
    let used = false;
    for (const kind of ['keydown', 'pointerdown'])
      window.addEventListener(kind, (e) => { if (e.isTrusted) used = true; }, true);
    workers.getRegistration().then((registration) => {
      if (registration && registration.waiting && workers.controller)
        workers.addEventListener('controllerchange', () => { if (!used) location.reload(); }, { once: true });
    }).catch(() => {});
  }

  const button = document.createElement('button');
  button.id = 'install';
  button.type = 'button';
  button.hidden = true;
  button.textContent = say('Установить · Install', 'Install');
  button.title = say('Ставит страницу приложением: своё окно, работа без сети · Installs the page as an application: a window of its own, no network needed',
    'Installs the page as an application: a window of its own, no network needed');
  let offer = null;
  window.addEventListener('beforeinstallprompt', (e) => {
    e.preventDefault();
    offer = e;
    button.hidden = false;
  });
  window.addEventListener('appinstalled', () => {
    offer = null;
    button.hidden = true;
  });
  button.addEventListener('click', () => {
    const asked = offer;
    offer = null;
    button.hidden = true;  // one prompt per offer; the browser offers again if it will
    if (asked) asked.prompt();
    P.display.focus();
  });
  // Before the state words, among the controls (on a touch screen in the menu's
  // line, beside the language's switch: web/touch.js moves them there).
  const state = document.getElementById('state');
  state.parentNode.insertBefore(button, state);
})(window.minsurfPage);
