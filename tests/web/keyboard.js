// Real keyboard events in the page: node keyboard.js BUILD_WEB OUTDIR SHOTS_DIR
// SHOTS_DIR holds the native headless shots of the same keys (a.png, b.png,
// result.png). The keys go through the browser's input pipeline (DevTools
// Input.dispatchKeyEvent, as a Russian layout sends them), not the script path.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, waitStatus, frameBytes } = require('./browser');
const { pngpixels } = require('./pngpixels');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };

// key: the KeyboardEvent key; code, vk: its physical key; text: the character typed.
const KEYS = {
  Escape: { code: 'Escape', vk: 27 }, Enter: { code: 'Enter', vk: 13, text: '\r' },
  Backspace: { code: 'Backspace', vk: 8 }, F5: { code: 'F5', vk: 116 },
  '2': { code: 'Digit2', vk: 50, text: '2' }, '1': { code: 'Digit1', vk: 49, text: '1' },
  'ж': { code: 'Semicolon', vk: 186, text: 'ж' },
};

async function press(cdp, key) {
  const k = KEYS[key];
  const base = { key, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk };
  await cdp.send('Input.dispatchKeyEvent', { type: k.text ? 'keyDown' : 'rawKeyDown', ...base, text: k.text });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

function same(a, b) {
  return a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
}

// Wait until the page's first canvas shows the native shot.
async function shows(page, shot, label) {
  const want = pngpixels(fs.readFileSync(shot));
  const until = Date.now() + 30000;  // generous: CI machines may be small and busy
  while (Date.now() < until) {
    if (same(pngpixels(await frameBytes(page)), want)) return true;
    await new Promise((r) => setTimeout(r, 100));
  }
  fail(label + ': the page never showed the native picture ' + path.basename(shot));
  return false;
}

(async () => {
  const [dir, out, shots] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));
    let navigations = 0;
    page.on('framenavigated', (f) => { if (f === page.mainFrame()) ++navigations; });
    // Every oscillator the page starts, as Web Audio gets it.
    await page.evaluateOnNewDocument(() => {
      window.oscillators = [];
      const start = OscillatorNode.prototype.start, stop = OscillatorNode.prototype.stop;
      OscillatorNode.prototype.start = function (when) {
        this.logged = { freq: this.frequency.value, start: when, wave: !!this.waveSet };
        oscillators.push(this.logged);
        return start.call(this, when);
      };
      OscillatorNode.prototype.stop = function (when) {
        this.logged.stop = when;
        return stop.call(this, when);
      };
      const setWave = OscillatorNode.prototype.setPeriodicWave;
      OscillatorNode.prototype.setPeriodicWave = function (w) { this.waveSet = true; return setWave.call(this, w); };
    });
    await page.goto(base + 'index.html?fps=0');
    navigations = 0;
    const cdp = await page.target().createCDPSession();
    await cdp.send('Browser.setDownloadBehavior', { behavior: 'deny' }).catch(() => {});
    await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 30000 });
    const noticeShown = () => page.$eval('#notice', (e) => getComputedStyle(e).visibility !== 'hidden');
    if (!(await noticeShown())) fail('no sound notice before the first key');
    await page.evaluate(() => { window.stillHere = true; });

    // The controls: the pace ladder by button and hotkey, sound off and on,
    // and the screenshot, a 1280x960 PNG download.
    const pace = () => page.$eval('#pace', (e) => e.textContent);
    const until = async (what, test) => {
      for (const end = Date.now() + 5000; Date.now() < end; await new Promise((r) => setTimeout(r, 50)))
        if (test(await what())) return true;
      return false;
    };
    await page.click('#faster');
    if (!(await until(pace, (t) => t.startsWith('0 ') || t.includes('без')))) fail('faster at ?fps=0: ' + (await pace()));
    await page.click('#slower');
    if (!(await until(pace, (t) => t.startsWith('960 ')))) fail('slower from unthrottled: ' + (await pace()));
    await page.keyboard.down('Control');
    await page.keyboard.press('F12');
    await page.keyboard.up('Control');
    if (!(await until(pace, (t) => t.startsWith('0 ') || t.includes('без')))) fail('Ctrl+F12 from 960: ' + (await pace()));
    const sound = () => page.$eval('#sound', (e) => e.textContent);
    await page.click('#sound');
    if (!(await until(sound, (t) => t.includes('off')))) fail('the sound button: ' + (await sound()));
    await page.keyboard.down('Control');
    await page.keyboard.press('F8');
    await page.keyboard.up('Control');
    if (!(await until(sound, (t) => t.includes('on')))) fail('Ctrl+F8: ' + (await sound()));
    await page.evaluate(() => {
      window.downloads = [];
      HTMLAnchorElement.prototype.click = function () { downloads.push([this.download, this.href]); };
    });
    await page.click('#shot');
    await until(() => page.evaluate(() => downloads.length), (n) => n > 0);
    const shot = await page.evaluate(async () => {
      const [name, href] = downloads[0] || ['', ''];
      if (!href) return null;
      const bitmap = await createImageBitmap(await (await fetch(href)).blob());
      return { name, width: bitmap.width, height: bitmap.height };
    });
    if (!shot || shot.name !== 'minsurf-001.png' || shot.width !== 1280 || shot.height !== 960)
      fail('the screenshot: ' + JSON.stringify(shot));

    for (const k of ['Escape', '2', 'ж']) await press(cdp, k);
    await shows(page, path.join(shots, 'a.png'), 'Esc 2 ж');
    if (await noticeShown()) fail('the sound notice stays after a key');
    for (const k of ['Backspace', 'F5']) await press(cdp, k);
    await shows(page, path.join(shots, 'b.png'), 'Backspace F5');
    if (navigations !== 0 || !(await page.evaluate(() => window.stillHere === true)))
      fail('F5 reloaded the page');
    for (const k of ['Enter', 'Escape', '1', 'Enter', 'Escape', '1', 'Enter', 'Enter', 'Enter'])
      await press(cdp, k);
    await shows(page, path.join(shots, 'result.png'), 'the result screen');

    // The bell of the result screen: 800 Hz for 0.2 s on the audio time line.
    const tones = await page.evaluate(() => minsurf.page.audioLog);
    const bell = tones.find((t) => t.freq === 800 && Math.abs(t.seconds - 0.2) < 1e-9);
    if (!bell) fail('no bell (800 Hz, 0.2 s) among the tones: ' + JSON.stringify(tones));
    const played = await page.evaluate(() => oscillators.filter((o) => o.freq === 800));
    if (played.length !== 1 || !played[0].wave || Math.abs(played[0].stop - played[0].start - 0.2) > 1e-6)
      fail('the bell in Web Audio: ' + JSON.stringify(played));
    const state = await page.evaluate(() => minsurf.audioState());
    if (state !== 'running') fail('Web Audio is ' + state + ' after the first key');

    await press(cdp, 'Escape');
    const status = await waitStatus(page, 15000);
    if (status !== 'status 0') fail('the page ended with "' + status + '", not status 0');
    fs.writeFileSync(path.join(out, 'typed-end.png'), await frameBytes(page));

    // After the end, Enter on the focused "Start again" starts the page anew.
    if ((await page.evaluate(() => document.activeElement.id)) !== 'restart') fail('"Start again" has no focus');
    await Promise.all([page.waitForNavigation({ timeout: 10000 }), page.keyboard.press('Enter')])
      .catch(() => fail('Enter after the end did not start again'));

    // Which keys the page keeps from the browser: exactly the program's keys and
    // the window's hotkeys; other shortcuts stay the browser's. (A scripted run
    // that sleeps: the keys typed here reach no program.)
    await page.goto(base + 'index.html?keys=' + encodeURIComponent('{sleep 60000}'));
    const table = [
      ['F5', {}, true], ['Backspace', {}, true], ['Tab', {}, true], ['F1', {}, true],
      ['F10', {}, true], ['ArrowUp', {}, true], ['PageDown', {}, true], ['Delete', {}, true],
      ['Enter', {}, true], ['Escape', {}, true], ['ж', {}, true], [' ', {}, true],
      ['c', { ctrlKey: true, code: 'KeyC' }, true], ['Pause', { ctrlKey: true, code: 'Pause' }, true],
      ['F5', { ctrlKey: true }, true], ['F8', { ctrlKey: true }, true], ['Enter', { altKey: true }, true],
      ['F2', { shiftKey: true }, true], ['F3', { ctrlKey: true }, true], ['F9', { altKey: true }, true],
      ['t', { ctrlKey: true, code: 'KeyT' }, false], ['l', { ctrlKey: true, code: 'KeyL' }, false],
      ['v', { ctrlKey: true, code: 'KeyV' }, false], ['F12', {}, false], ['F11', {}, false],
      ['F4', { altKey: true }, false], ['ArrowLeft', { altKey: true }, false], ['Shift', { shiftKey: true }, false],
    ];
    await page.evaluate(() => { document.exitFullscreen = () => Promise.resolve(); });
    for (const [key, mods, taken] of table) {
      const prevented = await page.evaluate((key, mods) => {
        const e = new KeyboardEvent('keydown', { key, code: mods.code || '', cancelable: true, bubbles: true, ...mods });
        document.getElementById('display').dispatchEvent(e);
        return e.defaultPrevented;
      }, key, mods);
      const name = Object.keys(mods).filter((m) => m !== 'code' && mods[m]).map((m) => m.replace('Key', '+')).join('') + key;
      if (prevented !== taken) fail(`${name}: the page ${prevented ? 'keeps it from' : 'leaves it to'} the browser`);
    }
    if (!process.exitCode) console.log('ok: the controls, typed keys, F5, the bell, the kept keys');
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
