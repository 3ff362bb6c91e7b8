// The page on emulated phones and tablets: node touch.js BUILD_WEB OUTDIR SHOTS_DIR [DOCS_DIR]
// SHOTS_DIR holds the native headless run of SESSION below (result.png,
// end.png, status). Checked: the layout upright and sideways on several
// screens (the keys never over the picture, no scrolling, keys of 44 CSS px and
// more, the menu, the lesson's panel and the end line in the keys' place); a whole session by taps
// alone (touch events through the browser's input pipeline) ending with the
// native last frame and status; each tap typing its key once, a double tap
// twice; a double tap zooming nothing (headless Chromium zooms on none, so the
// touch-action that keeps a phone from it is checked as well); upright the help
// under the keys and no empty room left under it; the pause key's sign drawn
// (no font needed); the phone turned
// in the middle of the session; the sound starting at the first tap under the browsers'
// rule for audio (a context may start only after a user activation, which a
// finger's release gives and its press does not). Screenshots of the layout go
// to OUTDIR (and, small, to DOCS_DIR when given).
'use strict';
const fs = require('fs');
const path = require('path');
const { KnownDevices } = require('puppeteer-core');
const { serve, launch, waitStatus, frameBytes } = require('./browser');
const { pngpixels } = require('./pngpixels');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The session by taps (the keys' keyboard names, data-key): N typed with corrections, X1
// with a point, an exponent and a minus, Y1, each choice switched (F10, Right)
// and taken, then the search; Esc on the result screen ends it. "2x" is a
// double tap; the phone is turned sideways after Y1 and upright again on the
// result screen. The native script of the same keys is in web_touch_test.sh.
const SESSION = [
  'Esc', '7', '3', '3', '2xBackspace', '5', 'Left', 'Left', 'Delete', 'Right', 'Enter',
  'Esc', '1', '.', '5', 'E', '-', '1', 'Enter',
  'Esc', '2', 'Enter',
  'sideways',
  'F10', 'Enter',
  'Right', 'Enter',
];
const LABELS = ['0', '1', '2', '3', '4', '5', '6', '7', '8', '9', '.', 'E', '-',
  'Backspace', 'Delete', 'Left', 'Right', 'Enter', 'Esc', 'F10', 'Pause'];

const SCREENS = ['Galaxy S5', 'iPhone SE', 'Pixel 5', 'iPad Mini'];

// The browsers' rule for audio, which headless Chromium does not keep: an
// AudioContext runs only once the page has had a user activation (keydown,
// mousedown, a mouse's pointerdown, another pointer's pointerup, touchend).
function audioRule() {
  let activated = false;
  const activate = (e) => {
    if (!e.isTrusted) return;
    if (e.type === 'pointerdown' && e.pointerType !== 'mouse') return;
    if (e.type === 'pointerup' && e.pointerType === 'mouse') return;
    activated = true;
  };
  for (const type of ['keydown', 'mousedown', 'pointerdown', 'pointerup', 'touchend'])
    window.addEventListener(type, activate, true);
  const Real = window.AudioContext;
  window.AudioContext = class extends Real {
    constructor(...args) {
      super(...args);
      if (!activated) super.suspend();
    }
    resume() { return activated ? super.resume() : new Promise(() => {}); }
  };
  window.webkitAudioContext = window.AudioContext;
}

// Where things are on the page, in CSS pixels. The picture is where the
// display canvas is not black (every screen of the program has a coloured
// background at its corners).
function geometry() {
  const rect = (el) => {
    const b = el.getBoundingClientRect();
    return { x: b.left, y: b.top, w: b.width, h: b.height };
  };
  const shown = (el) => !!el && el.getClientRects().length > 0 && getComputedStyle(el).visibility !== 'hidden';
  const display = document.getElementById('display');
  const W = display.width, H = display.height;
  const data = display.getContext('2d').getImageData(0, 0, W, H).data;
  let x0 = W, y0 = H, x1 = -1, y1 = -1;
  for (let y = 0; y < H; ++y) {
    for (let x = 0; x < W; ++x) {
      const i = 4 * (y * W + x);
      if (data[i] | data[i + 1] | data[i + 2]) {
        if (x < x0) x0 = x;
        if (x > x1) x1 = x;
        if (y < y0) y0 = y;
        if (y > y1) y1 = y;
      }
    }
  }
  // The canvas's pixels as the page places them (object-fit: contain).
  const d = display.getBoundingClientRect(), k = Math.min(d.width / W, d.height / H);
  const left = d.left + (d.width - W * k) / 2, top = d.top + (d.height - H * k) / 2;
  const picture = x1 < 0 ? null : { x: left + x0 * k, y: top + y0 * k, w: (x1 - x0 + 1) * k, h: (y1 - y0 + 1) * k };
  // What a finger meets at the picture's corners and middle.
  const hits = [];
  if (picture) {
    for (const [fx, fy] of [[0.02, 0.02], [0.98, 0.02], [0.02, 0.98], [0.98, 0.98], [0.5, 0.5]]) {
      const el = document.elementFromPoint(picture.x + fx * picture.w, picture.y + fy * picture.h);
      hits.push(el ? el.id || el.tagName : 'nothing');
    }
  }
  const buttons = [...document.querySelectorAll('#keys button')].filter(shown)
    .map((b) => ({ aria: b.dataset.key, ...rect(b) }));
  const others = {};
  for (const id of ['menu', 'notice', 'help', 'keyline', 'helpkey', 'controls', 'end', 'restart', 'sound', 'slower', 'faster', 'shot',
    'fullscreen', 'language', 'lesson'])
    others[id] = shown(document.getElementById(id)) ? rect(document.getElementById(id)) : null;
  return {
    touch: document.documentElement.classList.contains('touch'),
    touchAction: [getComputedStyle(document.documentElement).touchAction,
      getComputedStyle(document.getElementById('keys')).touchAction],
    width: innerWidth, height: innerHeight,
    scrollWidth: document.scrollingElement.scrollWidth, scrollHeight: document.scrollingElement.scrollHeight,
    scale: visualViewport.scale, picture, hits, buttons, others, display: rect(display),
    keyline: (document.getElementById('keyline') || {}).textContent || '',
    pauseSign: (() => {
      const b = document.querySelector('#keys button[data-key="Pause"]');
      const svg = b && b.querySelector('svg');
      return !!svg && svg.getBoundingClientRect().width >= 12 && b.firstChild === svg;
    })(),
  };
}

const meets = (a, b) => a.x < b.x + b.w && b.x < a.x + a.w && a.y < b.y + b.h && b.y < a.y + a.h;
const inside = (a, g) => a.x >= -0.5 && a.y >= -0.5 && a.x + a.w <= g.width + 0.5 && a.y + a.h <= g.height + 0.5;
const show = (r) => r ? `${r.x.toFixed(1)},${r.y.toFixed(1)} ${r.w.toFixed(1)}x${r.h.toFixed(1)}` : 'none';

// The rules of the layout on one screen; others: the ids that must be on it.
function checkLayout(name, g, upright, others) {
  if (!g.touch) return fail(name + ': no touch layout');
  const p = g.picture;
  if (!p) return fail(name + ': no picture');
  if (g.scrollHeight > g.height || g.scrollWidth > g.width)
    fail(`${name}: the page scrolls (${g.scrollWidth}x${g.scrollHeight} in ${g.width}x${g.height})`);
  if (g.scale !== 1) fail(`${name}: zoomed to ${g.scale}`);
  // What keeps a phone from zooming on a double tap (headless Chromium does
  // not zoom on one anyway): the page takes taps as taps, the keys even more so.
  if (g.touchAction.join() !== 'manipulation,none') fail(`${name}: touch-action ${g.touchAction.join()}`);
  if (!inside(p, g)) fail(`${name}: the picture ${show(p)} leaves the screen`);
  if (Math.abs(p.w / p.h - 4 / 3) > 0.02) fail(`${name}: the picture ${show(p)} is not 4:3`);
  if (g.hits.some((h) => h !== 'display')) fail(`${name}: on the picture a finger meets ${g.hits.join(' ')}`);
  if (upright) {
    if (p.y > 0.5 || p.w < g.width - 1) fail(`${name}: the picture ${show(p)} is not on top at the full width`);
  } else {
    // Sideways: the whole height, or the whole width the keys leave it.
    if (p.h < g.height - 1 && p.w < g.display.w - 1)
      fail(`${name}: the picture ${show(p)} is small for ${g.width}x${g.height}`);
  }
  for (const b of g.buttons) {
    if (b.w < 44 || b.h < 44) fail(`${name}: the key ${b.aria} is ${show(b)}, under 44 px`);
    if (meets(b, p)) fail(`${name}: the key ${b.aria} ${show(b)} is over the picture ${show(p)}`);
    if (!inside(b, g)) fail(`${name}: the key ${b.aria} ${show(b)} leaves the screen`);
    if (upright ? b.y < p.y + p.h - 0.5 : b.x < p.x + p.w - 0.5)
      fail(`${name}: the key ${b.aria} ${show(b)} is not ${upright ? 'under' : 'beside'} the picture ${show(p)}`);
  }
  for (const id of others) {
    const r = g.others[id];
    if (!r) { fail(`${name}: no ${id} on the screen`); continue; }
    if (meets(r, p)) fail(`${name}: ${id} ${show(r)} is over the picture`);
    if (!inside(r, g)) fail(`${name}: ${id} ${show(r)} leaves the screen`);
  }
}

function same(a, b) {
  return a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
}

async function shows(page, shot, label) {
  const want = pngpixels(fs.readFileSync(shot));
  for (const until = Date.now() + 30000; Date.now() < until; await sleep(100))
    if (same(pngpixels(await frameBytes(page)), want)) return true;
  fail(label + ': the page never showed the native picture ' + path.basename(shot));
  return false;
}

// A tap at the middle of the element (a finger: touchstart and touchend
// through the browser's input pipeline).
async function tapAt(page, selector) {
  const box = await page.$eval(selector, (e) => {
    const b = e.getBoundingClientRect();
    return { x: b.left + b.width / 2, y: b.top + b.height / 2 };
  });
  await page.touchscreen.tap(box.x, box.y);
}
const keySelector = (aria) => `#keys button[data-key="${aria}"]`;

async function open(browser, base, device, query, before, viewport) {
  const page = await browser.newPage();
  if (viewport) await page.setViewport(viewport);
  page.on('pageerror', (e) => fail(device + ': page error: ' + e.message));
  if (before) await page.evaluateOnNewDocument(before);
  if (device) await page.emulate(typeof device === 'string' ? KnownDevices[device] : device);
  await page.goto(base + 'index.html?' + query);
  await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0 && minsurf.page.firstFrame > 0,
    { timeout: 60000 });
  await settled(page);
  return page;
}

// The layout done and the picture painted again (the display repaints when it
// is resized, before the next frame).
async function settled(page) {
  await page.evaluate(() => new Promise((r) => requestAnimationFrame(() => requestAnimationFrame(r))));
  await sleep(50);
}

// The same screen at two device pixels per CSS pixel, for small screenshots
// that still show the picture's text.
const sharp = (name) => ({ ...KnownDevices[name], viewport: { ...KnownDevices[name].viewport, deviceScaleFactor: 2 } });

(async () => {
  const [dir, out, shots, docs] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  try {
    // ---- the layout, upright and sideways, folded and with the menu open
    for (const screen of SCREENS) {
      for (const upright of [true, false]) {
        const name = screen + (upright ? '' : ' landscape');
        const page = await open(browser, base, name, 'fps=0');
        const g = await page.evaluate(geometry);
        checkLayout(name, g, upright, upright ? ['menu', 'notice', 'keyline'] : ['menu', 'notice']);
        // Upright the height under the picture is the keys' and the help's
        // first lines': less than a key's height is left empty at the bottom.
        if (upright && g.others.keyline) {
          const left = g.height - (g.others.keyline.y + g.others.keyline.h);
          if (left > 64) fail(`${name}: ${left.toFixed(0)} px left empty under the help's lines`);
          if (!/Enter/.test(g.keyline)) fail(`${name}: the help's lines say "${g.keyline}"`);
        }
        // The pause key's sign is drawn, not a character a font may lack.
        if (!g.pauseSign) fail(name + ': the pause key has no drawn sign');
        const labels = g.buttons.map((b) => b.aria).sort();
        if (labels.join() !== [...LABELS].sort().join()) fail(name + ': the keys are ' + labels.join(' '));
        if (screen === 'Galaxy S5')
          await page.screenshot({ path: path.join(out, upright ? 'touch-upright.png' : 'touch-sideways.png') });
        await tapAt(page, '#menu');
        await settled(page);
        const m = await page.evaluate(geometry);
        checkLayout(name + ' (menu)', m, upright, ['menu', 'helpkey', 'sound', 'slower', 'faster', 'shot', 'fullscreen', 'language']);
        if (m.buttons.length) fail(name + ': the keys stay with the menu open');
        for (const id of ['sound', 'slower', 'faster', 'shot', 'fullscreen', 'language'])
          if (m.others[id] && m.others[id].h < 44) fail(`${name}: the control ${id} is ${show(m.others[id])}, under 44 px`);
        await tapAt(page, '#menu');
        await settled(page);
        if ((await page.evaluate(geometry)).buttons.length !== LABELS.length) fail(name + ': the keys are not back after the menu');
        // The lesson's panel, from the menu, in the keys' place; its answer shown.
        await tapAt(page, '#menu');
        await settled(page);
        await tapAt(page, '#lesson-open');
        await page.waitForFunction(() => document.getElementById('lesson-status').textContent === 'done', { timeout: 60000 });
        await settled(page);
        const l = await page.evaluate(geometry);
        checkLayout(name + ' (lesson)', l, upright, ['menu', 'lesson']);
        if (l.buttons.length) fail(name + ': the keys stay with the lesson open');
        await tapAt(page, '#lesson-close');
        await settled(page);
        if ((await page.evaluate(geometry)).buttons.length !== LABELS.length) fail(name + ': the keys are not back after the lesson');
        await page.close();
      }
    }

    // ---- the desktop page is as it was; ?touch=1 and ?touch=0 ask
    {
      const page = await open(browser, base, null, 'fps=0', null, { width: 1400, height: 1100 });
      const g = await page.evaluate(geometry);
      if (g.touch || g.buttons.length) fail('desktop: keys on a page without a touch screen');
      // The picture fills its room at 4:3, as the window does at any size.
      const fills = g.picture && Math.abs(g.picture.w * 3 - g.picture.h * 4) < 8 &&
        (Math.abs(g.picture.w - g.display.w) < 2 || Math.abs(g.picture.h - g.display.h) < 2);
      if (!fills) fail('desktop: the picture ' + show(g.picture) + ' does not fill its room at 4:3');
      if (!g.others.helpkey || !g.others.controls) fail('desktop: the help key or the controls are folded away');
      const notice = await page.$eval('#notice', (e) => e.textContent);
      if (!notice.startsWith('Звук включится с первой клавиши')) fail('desktop: the notice says ' + notice);
      await page.close();
      // A 4:3 frame reduced to no less than half (the search's result in a
      // small window) is held at its own size and scaled as the page is
      // composed: it fills its room at 4:3 all the same.
      const typed = '{esc}9{enter}{esc}1{enter}{esc}1{enter} {enter} {enter}';
      const small = await open(browser, base, null, 'fps=0&type=' + encodeURIComponent(typed), null, { width: 800, height: 600 });
      await small.waitForFunction(() => minsurf.page.audioLog.some((t) => t.freq === 800), { timeout: 60000 });
      await settled(small);
      const r = await small.evaluate(geometry);
      const held = await small.$eval('#display', (d) => d.width + 'x' + d.height);
      if (held !== '640x480') fail('a small window: the display canvas holds ' + held + ', not the frame');
      if (!r.picture || Math.abs(r.picture.w * 3 - r.picture.h * 4) > 8 ||
        !(Math.abs(r.picture.w - r.display.w) < 2 || Math.abs(r.picture.h - r.display.h) < 2))
        fail('a small window: the picture ' + show(r.picture) + ' does not fill its room at 4:3');
      await small.close();
      const asked = await open(browser, base, null, 'fps=0&touch=1');
      checkLayout('desktop ?touch=1', await asked.evaluate(geometry), false, ['menu']);
      await asked.close();
      const refused = await open(browser, base, 'Galaxy S5', 'fps=0&touch=0');
      if ((await refused.evaluate(geometry)).touch) fail('?touch=0: the keys are there all the same');
      await refused.close();
    }

    // ---- a whole session by taps, on a phone held upright
    const page = await open(browser, base, 'Galaxy S5', 'fps=0', audioRule);
    await page.evaluate(() => {
      window.pressed = [];
      const press = minsurf.press;
      minsurf.press = (e) => { pressed.push(e.key); return press(e); };
    });
    const audio = () => page.evaluate(() => minsurf.audioState());
    const noticeShown = () => page.$eval('#notice', (e) => getComputedStyle(e).visibility !== 'hidden');
    if ((await audio()) !== 'none' || !(await noticeShown())) fail('sound before the first tap, or no notice');
    let taps = 0;
    const expected = [];
    for (const step of SESSION) {
      if (step === 'sideways') {
        await page.setViewport(KnownDevices['Galaxy S5 landscape'].viewport);
        await settled(page);
        checkLayout('turned sideways', await page.evaluate(geometry), false, ['menu']);
        continue;
      }
      const twice = step.startsWith('2x'), aria = twice ? step.slice(2) : step;
      const key = await page.$eval(keySelector(aria), (b) => b.dataset.key);
      await tapAt(page, keySelector(aria));
      if (twice) {
        await sleep(60);
        await tapAt(page, keySelector(aria));
      }
      for (let i = 0; i < (twice ? 2 : 1); ++i) expected.push(key);
      if (++taps === 1) {
        for (const until = Date.now() + 5000; Date.now() < until && (await audio()) !== 'running';) await sleep(50);
        if ((await audio()) !== 'running') fail('the sound after the first tap: ' + (await audio()));
        if (await noticeShown()) fail('the sound notice stays after the first tap');
      }
    }
    await shows(page, path.join(shots, 'result.png'), 'the session by taps');
    checkLayout('the result screen sideways', await page.evaluate(geometry), false, ['menu']);
    await page.setViewport(KnownDevices['Galaxy S5'].viewport);
    await settled(page);
    const g = await page.evaluate(geometry);
    checkLayout('the result screen upright', g, true, ['menu']);
    if (g.scale !== 1) fail('a double tap zoomed to ' + g.scale);
    // A double tap on the picture: no zoom, no key.
    await tapAt(page, '#display');
    await sleep(60);
    await tapAt(page, '#display');
    await sleep(400);
    if ((await page.evaluate(() => visualViewport.scale)) !== 1) fail('a double tap on the picture zoomed');
    if (await page.evaluate(() => getSelection().toString() !== '')) fail('a double tap selected text');
    await page.screenshot({ path: path.join(out, 'touch-result.png') });
    await tapAt(page, keySelector('Esc'));
    expected.push('Esc');
    const status = await waitStatus(page, 30000);
    const want = fs.readFileSync(path.join(shots, 'status'), 'utf8').trim();
    if (status !== want) fail(`the session by taps ended with "${status}", native headless "${want}"`);
    const names = { Esc: 'Escape', Left: 'ArrowLeft', Right: 'ArrowRight' };
    const typed = await page.evaluate(() => pressed);
    const wanted = expected.map((k) => names[k] || k);
    if (typed.join(' ') !== wanted.join(' ')) fail('the taps typed ' + typed.join(' ') + ', not ' + wanted.join(' '));
    fs.writeFileSync(path.join(out, 'tapped-end.png'), await frameBytes(page));
    // The end line with Start again in the keys' place.
    const e = await page.evaluate(geometry);
    checkLayout('the end', e, true, ['end', 'restart']);
    if (e.buttons.length) fail('the keys stay after the end');
    if (e.others.restart && e.others.restart.h < 44) fail('Start again is ' + show(e.others.restart));
    await page.close();

    // ---- small screenshots for the documentation
    // (upright: the result of N = 3 from the cone; sideways: the fields typed).
    if (docs) {
      const scenes = [
        ['Galaxy S5', 'touch-upright.png', ['Esc', '3', 'Enter', 'Esc', '1', 'Enter', 'Esc', '1', '.', '5', 'Enter', 'Enter', 'Right', 'Enter'], 4000],
        ['Galaxy S5 landscape', 'touch-sideways.png', ['Esc', '1', '0', 'Enter', 'Esc', '1', '.', '5'], 1000],
      ];
      for (const [name, file, taps, ms] of scenes) {
        const p = await open(browser, base, sharp(name), 'fps=0');
        for (const k of taps) await tapAt(p, keySelector(k));
        await sleep(ms);
        await p.screenshot({ path: path.join(docs, file) });
        await p.close();
      }
    }
    if (!process.exitCode) console.log('ok: the layout upright and sideways, the session by taps, no zoom, the sound at the first tap');
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
