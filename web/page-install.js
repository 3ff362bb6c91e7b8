// The page as an application. Its service worker (sw.js, made by the build
// from web/sw.js) keeps every file of the page after one visit, so that later
// visits need no network; browsers allow one over HTTPS and from this machine
// (localhost) only, elsewhere the page goes on without it. Where the browser
// offers to install the page (the manifest, manifest.webmanifest, names it and
// its icons), an "Install" button among the controls asks it; hidden where
// none is offered and once the page is installed.
'use strict';
(function (P) {
  const say = window.minsurfLanguage.say;

  if ('serviceWorker' in navigator && window.isSecureContext && /^https?:$/.test(location.protocol)) {
    // After the page's own loading: the worker then fetches the same files anew.
    window.addEventListener('load', () => {
      navigator.serviceWorker.register('sw.js').catch((e) => console.warn('no service worker: ' + e.message));
    }, { once: true });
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
