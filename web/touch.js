// Keys a finger can press: on a touch screen (a phone, a tablet), or when asked
// with ?touch=1 (?touch=0 keeps them away), the page shows a block of large keys
// under the picture, or beside it when the screen lies sideways (web/touch.css).
// A tap types its key once, through the same path as the keyboard
// (minsurf.press, web/page.js). The page's other controls fold into a menu in
// the keys' place, the language's switch with them; upright the help's first
// lines stay under the keys.
//
// Loaded before the page's other scripts but the language's: the layout is set
// before the first frame is painted.
'use strict';
(function () {
  const asked = new URLSearchParams(location.search).get('touch');
  const coarse = window.matchMedia && matchMedia('(pointer: coarse)').matches;
  if (!(asked === '1' || (asked !== '0' && coarse))) return;

  // The keys. label: what the key shows; say: what it does, in Russian and in
  // English, under the label; aria: its English name as a keyboard has it (in
  // its accessible name, and its data-key); key,
  // code: the KeyboardEvent fields minsurf.press takes. up, side: where it sits
  // upright (6 columns, 4 rows) and sideways (4 columns, 6 rows), as
  // [row, column, columns spanned]. A key without a place takes the first free
  // cell: upright row 4 column 3, sideways row 5 column 4, where the pause key
  // sits. act: a key of the page's own (minsurf[act]) instead of a key press;
  // icon: a sign drawn in place of the label.
  const KEYS = [
    { label: '7', key: '7', code: 'Digit7', up: [1, 1], side: [1, 1] },
    { label: '8', key: '8', code: 'Digit8', up: [1, 2], side: [1, 2] },
    { label: '9', key: '9', code: 'Digit9', up: [1, 3], side: [1, 3] },
    { label: '4', key: '4', code: 'Digit4', up: [2, 1], side: [2, 1] },
    { label: '5', key: '5', code: 'Digit5', up: [2, 2], side: [2, 2] },
    { label: '6', key: '6', code: 'Digit6', up: [2, 3], side: [2, 3] },
    { label: '1', key: '1', code: 'Digit1', up: [3, 1], side: [3, 1] },
    { label: '2', key: '2', code: 'Digit2', up: [3, 2], side: [3, 2] },
    { label: '3', key: '3', code: 'Digit3', up: [3, 3], side: [3, 3] },
    { label: '0', key: '0', code: 'Digit0', up: [4, 1, 2], side: [4, 1] },
    { label: '.', key: '.', code: 'Period', up: [3, 4], side: [4, 2] },
    { label: 'E', key: 'E', code: 'KeyE', shiftKey: true, up: [3, 5], side: [4, 3] },
    { label: '\u2212', aria: '-', key: '-', code: 'Minus', up: [3, 6], side: [4, 4] },
    { label: '\u232b', say: ['забой', 'back'], aria: 'Backspace', key: 'Backspace', code: 'Backspace', up: [1, 4], side: [2, 4] },
    { label: 'Del', say: ['удалить', 'delete'], aria: 'Delete', key: 'Delete', code: 'Delete', up: [1, 5], side: [3, 4] },
    { label: 'Esc', say: ['выход', 'exit'], aria: 'Esc', key: 'Escape', code: 'Escape', up: [1, 6], side: [1, 4] },
    { label: '\u2190', aria: 'Left', key: 'ArrowLeft', code: 'ArrowLeft', up: [2, 4], side: [5, 1] },
    { label: '\u2192', aria: 'Right', key: 'ArrowRight', code: 'ArrowRight', up: [2, 5], side: [5, 2] },
    { label: 'F10', say: ['пусто', 'empty'], aria: 'F10', key: 'F10', code: 'F10', up: [2, 6], side: [5, 3] },
    { label: 'Enter', say: ['ввод', 'enter'], aria: 'Enter', key: 'Enter', code: 'Enter', up: [4, 4, 3], side: [6, 1, 4] },
    // Pause halts the PC, and while it is halted steps one drawn state; any
    // other key goes on.
    // Its sign is drawn (two bars), not a character: many fonts lack ⏸.
    { icon: 'pause', say: ['пауза', 'pause'], aria: 'Pause', act: 'pauseKey' },
  ];

  const $ = (id) => document.getElementById(id);
  const root = document.documentElement;
  // Captions in Russian and English beside the Russian texts, in English alone
  // beside the English ones (web/page-language.js).
  const english = window.minsurfLanguage.lang === 'en';
  const words = (both) => (english ? both.slice(1) : both);
  root.classList.add('touch');

  const place = ([row, col, span]) => [String(row), span ? col + ' / span ' + span : String(col)];

  // A tap types the key when the finger comes down, as a key does; the click
  // that follows it is then not a second press. A click of its own (from the
  // keyboard or an assistive technology, no pointer before it) types the key.
  function tap(k) {
    if (k.act) return window.minsurf[k.act]();
    window.minsurf.press({ key: k.key, code: k.code, ctrlKey: false, shiftKey: !!k.shiftKey, altKey: false });
  }
  // A key's name holds what it shows (a symbol aside) and its keyboard name:
  // "Del удалить delete", "забой back Backspace".
  const lettered = (t) => /[\p{L}\p{N}]/u.test(t);
  function keyName(k) {
    const parts = [...(k.label && lettered(k.label) ? [k.label] : []), ...(k.say ? words(k.say) : [])];
    const name = k.aria || k.label;
    if (!parts.some((w) => w.toLowerCase() === name.toLowerCase())) parts.push(name);
    return parts.join(' ');
  }
  // The pause sign: two bars in an SVG of the text's height and colour.
  function pauseSign() {
    const ns = 'http://www.w3.org/2000/svg';
    const svg = document.createElementNS(ns, 'svg');
    svg.setAttribute('viewBox', '0 0 10 10');
    svg.setAttribute('aria-hidden', 'true');
    svg.classList.add('sign');
    for (const x of [2, 6]) {
      const bar = document.createElementNS(ns, 'rect');
      bar.setAttribute('x', String(x));
      bar.setAttribute('y', '1.5');
      bar.setAttribute('width', '2');
      bar.setAttribute('height', '7');
      bar.setAttribute('fill', 'currentColor');
      svg.append(bar);
    }
    return svg;
  }
  function keyButton(k) {
    const b = document.createElement('button');
    b.type = 'button';
    b.tabIndex = -1;
    b.dataset.key = k.aria || k.label;
    b.setAttribute('aria-label', keyName(k));
    b.append(k.icon === 'pause' ? pauseSign() : k.label);
    if (k.say) for (const caption of words(k.say)) {
      const s = document.createElement('small');
      s.textContent = caption;
      b.append(' ', s);  // a blank between the words, read and not shown
    }
    const [ur, uc] = k.up ? place(k.up) : ['auto', 'auto'];
    const [sr, sc] = k.side ? place(k.side) : ['auto', 'auto'];
    b.style.setProperty('--up-row', ur);
    b.style.setProperty('--up-col', uc);
    b.style.setProperty('--side-row', sr);
    b.style.setProperty('--side-col', sc);
    let pointed = false;
    b.addEventListener('pointerdown', (e) => {
      if (e.pointerType === 'mouse' && e.button !== 0) return;
      e.preventDefault();  // no focus taken from the picture, no text selected
      pointed = true;
      b.classList.add('down');
      tap(k);
    });
    const up = () => b.classList.remove('down');
    for (const type of ['pointerup', 'pointercancel', 'pointerleave']) b.addEventListener(type, up);
    b.addEventListener('click', (e) => {
      e.preventDefault();
      if (pointed) pointed = false;
      else tap(k);
    });
    return b;
  }

  const keys = $('keys');
  keys.setAttribute('role', 'group');
  keys.setAttribute('aria-label', english ? 'Keys' : 'Клавиши · Keys');
  for (const k of KEYS) keys.append(keyButton(k));
  keys.addEventListener('contextmenu', (e) => e.preventDefault());
  keys.hidden = false;

  // The bar folded: a menu button and the sound notice on one line.
  const line = document.createElement('div');
  line.id = 'touchline';
  const menu = document.createElement('button');
  menu.id = 'menu';
  menu.type = 'button';
  menu.setAttribute('aria-expanded', 'false');
  const showMenu = (open) => {
    root.classList.toggle('menu', open);
    menu.setAttribute('aria-expanded', String(open));
    menu.textContent = open ? '\u2328' : '\u2630';
    const captions = words(open ? ['клавиши', 'keys'] : ['меню', 'menu']);
    for (const caption of captions) {
      const s = document.createElement('small');
      s.textContent = caption;
      menu.append(' ', s);
    }
    menu.setAttribute('aria-label', captions.join(' '));
  };
  showMenu(false);
  menu.addEventListener('click', () => showMenu(!root.classList.contains('menu')));
  const notice = $('notice');
  notice.textContent = english ? 'Sound starts with the first tap' : 'Звук — с первого нажатия · Sound starts with the first tap';
  $('bar').prepend(line);
  // The language's switch (web/page-language.js) beside the menu button while
  // the menu is open, in the notice's place: the menu's grid of controls has no
  // cell to spare sideways.
  line.append(menu, $('language'), notice, $('state'));
  // Upright the help's first lines, the fields' and the choices' keys, stay in
  // sight under the keys (web/touch.css); the whole help is in the menu.
  const keyline = document.createElement('p');
  keyline.id = 'keyline';
  keyline.textContent = [...$('help').querySelectorAll('li')].slice(0, 2)
    .map((li) => li.textContent.replace(/\s+/g, ' ').trim()).join(' · ');
  line.after(keyline);

  // Fullscreen takes the whole page here: the keys stay with the picture.
  $('fullscreen').addEventListener('click', (e) => {
    e.stopImmediatePropagation();
    if (document.fullscreenElement) document.exitFullscreen();
    else if (root.requestFullscreen) root.requestFullscreen().catch(() => {});
  }, true);

  // At the end the end line with its Start again takes the keys' place.
  const end = $('end');
  new MutationObserver(() => {
    root.classList.toggle('ended', !end.hidden);
    if (!end.hidden) showMenu(false);
  }).observe(end, { attributes: true, attributeFilter: ['hidden'] });
})();
