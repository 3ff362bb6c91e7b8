// Pause, step and record in the page: node pause.js BUILD_WEB TITLE_PNG
// (TITLE_PNG: the native shot of the title screen waiting for its first key).
// A search at 30 drawn states a second typed on the page's keyboard: the Pause
// key halts it (nothing drawn, the page and its title say "пауза / paused"),
// Space shows one drawn state more, another key resumes it and never reaches the
// search; the pause button and the touch keys do the same; the record button and
// Ctrl+F7 give a WebM download with the sound's track. Pause again goes on, and
// Ctrl+F9 is Pause too, never a key of the search. The display marks the halt
// and the recording in its picture's corner; the frame (the screenshots' and
// the recordings' source) never has the marks, and read, it holds the picture
// the display shows. In the music example a halt calls the tones back and
// hands the rest on after it.
'use strict';
const path = require('path');
const fs = require('fs');
const { serve, launch, frameBytes } = require('./browser');
const { pngpixels } = require('./pngpixels');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// The marks in a canvas's picture ("halted", "recording", both or "none"): the
// display's picture is its largest 4:3 rectangle, the frame's the whole of it;
// black squares of a sixteenth of its height in the top right-hand corner.
function marksIn(id) {
  const d = document.getElementById(id), c = d.getContext('2d');
  let x = 0, y = 0, w = d.width, h = d.height;
  if (id === 'display') {
    w = d.width * 3 <= d.height * 4 ? d.width : Math.floor(d.height * 4 / 3);
    h = Math.floor(w * 3 / 4);
    x = Math.floor((d.width - w) / 2);
    y = Math.floor((d.height - h) / 2);
  }
  const side = Math.max(12, Math.floor(h / 16)), gap = Math.floor(side / 3);
  const top = y + gap, right = x + w - gap, mid = top + Math.floor(side / 2), bar = Math.floor(side / 5);
  const at = (px, py) => Array.from(c.getImageData(px, py, 1, 1).data.slice(0, 3)).join(',');
  const black = '0,0,0', white = '255,255,255', red = '255,0,0';
  const square = (left) => [1, side - 2].every((dx) => [1, side - 2].every((dy) => at(left + dx, top + dy) === black));
  const found = [];
  let left = right - side;
  if (square(left) && at(left + bar + (bar >> 1), mid) === white &&
      at(left + side - 2 * bar + (bar >> 1), mid) === white && at(left + (side >> 1), mid) === black)
    found.push('halted');
  left = right - 2 * side - gap;
  if (square(left) && at(left + (side >> 1), mid) === red) found.push('recording');
  return found.join(' ') || 'none';
}

// The display against the frame canvas, in a window where the display holds
// the frame at its own size: the frame is put there alone, and the frame
// canvas gets it when it is read, so read that way it must hold the picture the
// display shows (the marks' corner aside). "same", "scaled" (the display does
// not hold the frame) or where the two differ.
function shownAsFrame() {
  const d = document.getElementById('display'), f = document.getElementById('frame');
  if (d.width !== f.width || d.height !== f.height) return 'scaled';
  const a = d.getContext('2d').getImageData(0, 0, d.width, d.height).data;
  const b = f.getContext('2d').getImageData(0, 0, f.width, f.height).data;
  const side = Math.max(12, Math.floor(d.height / 16)), gap = Math.floor(side / 3);
  const cornerX = d.width - 2 * side - 3 * gap, cornerY = side + 2 * gap;
  for (let i = 0; i < a.length; i += 4) {
    const x = (i >> 2) % d.width, y = Math.floor((i >> 2) / d.width);
    if (x >= cornerX && y < cornerY) continue;
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2]) return 'differs at ' + x + ',' + y;
  }
  return 'same';
}

async function until(what, test, ms = 10000) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50)) if (test(await what())) return true;
  return false;
}

(async () => {
  const [dir, titleShot] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));
    await page.evaluateOnNewDocument(() => {
      window.downloads = [];
      HTMLAnchorElement.prototype.click = function () { downloads.push([this.download, this.href]); };
    });
    await page.goto(base + 'index.html?fps=30');
    await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 30000 });
    const state = () => page.$eval('#state', (e) => e.textContent);
    const title = () => page.title();
    const frame = async () => (await frameBytes(page)).toString('base64');
    const isPaused = async () => (await state()).includes('пауза / paused');
    const marks = () => page.evaluate(marksIn, 'display');
    const frameMarks = () => page.evaluate(marksIn, 'frame');
    const marked = async (want, why) => {
      if (!(await until(marks, (m) => m === want))) fail(why + ': the display marks ' + (await marks()) + ', not ' + want);
    };
    // The search goes on: new drawn states, the program still running.
    const goesOn = async (why) => {
      for (let i = 0; i < 2; ++i) {
        const f = await frame();
        if (!(await until(frame, (g) => g !== f, 3000))) return fail(why + ': the search did not go on');
      }
      if (await page.evaluate(() => minsurf.ended())) fail(why + ': the program ended');
    };
    // Keys typed before the title waits would go to the banner's one poll.
    const title0 = pngpixels(fs.readFileSync(titleShot));
    const showsTitle = async () => {
      const f = pngpixels(await frameBytes(page));
      return f.width === title0.width && f.height === title0.height && f.rgb.equals(title0.rgb);
    };
    if (!(await until(showsTitle, (t) => t, 30000))) fail('the title screen never showed');
    await sleep(300);

    // N = 99 from the cone: minutes of drawn states at this pace.
    for (const k of ['Escape', '9', '9', 'Enter', '1', 'Enter', '1', 'Enter', 'Enter', 'Space', 'Enter'])
      await page.keyboard.press(k, { delay: 20 });
    const start = await frame();
    if (!(await until(frame, (f) => f !== start))) fail('the search did not start');
    await sleep(500);

    // The Pause key.
    await marked('none', 'running');
    await page.keyboard.press('Pause');
    if (!(await until(isPaused, (p) => p))) fail('Pause: the page does not say paused: ' + (await state()));
    await marked('halted', 'Pause');
    if ((await frameMarks()) !== 'none') fail('marks in the frame: ' + (await frameMarks()));
    if (!(await title()).includes('пауза / paused')) fail('title: ' + (await title()));
    await sleep(200);
    const halted = await frame();
    await sleep(1000);
    if ((await frame()) !== halted) fail('drawn while halted');
    // Space: one drawn state, still halted.
    await page.keyboard.press('Space');
    if (!(await until(frame, (f) => f !== halted))) fail('Space drew nothing');
    await sleep(300);
    const stepped = await frame();
    await sleep(500);
    if ((await frame()) !== stepped) fail('drawn after the step');
    if (!(await isPaused())) fail('Space resumed');
    // Another step's frame, put into the display alone, then read from the frame canvas.
    const shown = () => page.$eval('#display', (d) => d.toDataURL('image/png'));
    const beforeStep = await shown();
    await page.keyboard.press('Space');
    if (!(await until(shown, (s) => s !== beforeStep, 3000))) fail('Space drew nothing on the display');
    const asFrame = await page.evaluate(shownAsFrame);
    if (asFrame !== 'same') fail('the frame canvas against the display after a step: ' + asFrame);
    // Another key resumes, swallowed: the search goes on.
    await page.keyboard.press('KeyA');
    if (!(await until(isPaused, (p) => !p))) fail('a key did not resume');
    if (!(await until(frame, (f) => f !== stepped))) fail('the search did not go on');
    await sleep(500);
    if (await page.evaluate(() => minsurf.ended())) fail('the program ended');

    // The pause button, and the touch keys: pause, step, go on.
    await page.click('#pause');
    if (!(await until(isPaused, (p) => p))) fail('the pause button did not halt');
    if (!(await page.$eval('#pause', (e) => e.textContent)).includes('Go on')) fail('the pause button is not "Go on"');
    await page.click('#pause');
    if (!(await until(isPaused, (p) => !p))) fail('the pause button did not resume');

    // Pause again goes on, swallowed; Ctrl+F9 halts and goes on as Pause does.
    const ctrlF9 = async () => {
      await page.keyboard.down('Control');
      await page.keyboard.press('F9');
      await page.keyboard.up('Control');
    };
    await page.keyboard.press('Pause');
    if (!(await until(isPaused, (p) => p))) fail('Pause did not halt again');
    await sleep(300);
    await page.keyboard.press('Pause');
    if (!(await until(isPaused, (p) => !p))) fail('Pause again did not resume');
    await marked('none', 'Pause again');
    await goesOn('Pause again');
    await ctrlF9();
    if (!(await until(isPaused, (p) => p))) fail('Ctrl+F9 did not halt');
    await marked('halted', 'Ctrl+F9');
    await sleep(300);
    await ctrlF9();
    if (!(await until(isPaused, (p) => !p))) fail('Ctrl+F9 again did not resume');
    await goesOn('Ctrl+F9');
    // Pause held down (the keyboard repeats it) halts once.
    await page.keyboard.down('Pause');
    for (let i = 0; i < 5; ++i) {
      await sleep(50);
      await page.keyboard.down('Pause');
    }
    await page.keyboard.up('Pause');
    if (!(await until(isPaused, (p) => p))) fail('Pause held down did not halt');
    await sleep(500);
    if (!(await isPaused())) fail('Pause held down halted and resumed');
    await page.keyboard.press('KeyA');
    if (!(await until(isPaused, (p) => !p))) fail('a key did not resume after Pause held down');

    // The touch screen's pause key (?touch=1 shows the keys): Pause, then a
    // step each tap while halted; another key goes on.
    const touchPage = await browser.newPage();
    await touchPage.goto(base + 'index.html?fps=30&touch=1');
    const tstate = () => touchPage.$eval('#state', (e) => e.textContent);
    const tframe = async () => (await frameBytes(touchPage)).toString('base64');
    const tpaused = async () => (await tstate()).includes('paused');
    const tshowsTitle = async () => {
      const f = pngpixels(await frameBytes(touchPage));
      return f.width === title0.width && f.height === title0.height && f.rgb.equals(title0.rgb);
    };
    if (!(await until(tshowsTitle, (t) => t, 30000))) fail('touch: the title screen never showed');
    await sleep(300);
    const tap = async (aria) => touchPage.click(`#keys button[data-key="${aria}"]`);
    for (const k of ['Esc', '9', '9', 'Enter', '1', 'Enter', '1', 'Enter', 'Enter', 'Right', 'Enter']) await tap(k);
    const tstart = await tframe();
    if (!(await until(tframe, (f) => f !== tstart))) fail('touch: the search did not start');
    await tap('Pause');
    if (!(await until(tpaused, (p) => p))) fail('the touch pause key did not halt');
    await sleep(300);
    const touched = await tframe();
    await tap('Pause');
    if (!(await until(tframe, (f) => f !== touched))) fail('the touch pause key did not step when halted');
    await sleep(300);
    if (!(await tpaused())) fail('the touch step resumed');
    const stepped1 = await tframe();
    await sleep(500);
    if ((await tframe()) !== stepped1) fail('touch: drawn after the step');
    await tap('7');
    if (!(await until(tpaused, (p) => !p))) fail('a touch key did not resume');
    if (!(await until(tframe, (f) => f !== stepped1))) fail('touch: the search did not go on');
    await touchPage.close();

    // Recording: the button, then Ctrl+F7 to stop; a WebM download with sound.
    await page.click('#record');
    if (!(await until(state, (s) => s.includes('● rec')))) fail('recording: ' + (await state()));
    await marked('recording', 'recording');
    await page.keyboard.press('Pause');
    await marked('halted recording', 'paused while recording');
    if ((await frameMarks()) !== 'none') fail('marks in the frame while recording: ' + (await frameMarks()));
    await page.keyboard.press('Pause');
    await marked('recording', 'going on while recording');
    const tracks = await page.evaluate(() => minsurf.recordingTracks());
    await sleep(1500);
    await page.keyboard.down('Control');
    await page.keyboard.press('F7');
    await page.keyboard.up('Control');
    if (!(await until(() => page.evaluate(() => downloads.length), (n) => n > 0))) fail('no recording downloaded');
    const rec = await page.evaluate(async () => {
      const [name, href] = downloads[0] || ['', ''];
      if (!href) return null;
      const blob = await (await fetch(href)).blob();
      const head = new Uint8Array(await blob.slice(0, 4).arrayBuffer());
      return { name, size: blob.size, ebml: head[0] === 0x1a && head[1] === 0x45 && head[2] === 0xdf && head[3] === 0xa3 };
    });
    if (!rec || rec.name !== 'minsurf-001.webm' || !rec.ebml || rec.size < 1000) fail('the recording: ' + JSON.stringify(rec));
    if (!tracks || tracks.video !== 1 || tracks.audio !== 1) fail('recorded tracks: ' + JSON.stringify(tracks));
    if ((await state()).includes('rec')) fail('still recording: ' + (await state()));
    await marked('none', 'the recording stopped');

    // The music example: a halt calls the tones back, nothing is handed on
    // while it lasts, and the rest follows after it.
    const music = await browser.newPage();
    await music.goto(base + 'index.html?program=music');
    await music.waitForFunction(() => window.minsurf && minsurf.page.audioLog.length > 3, { timeout: 30000 });
    await music.keyboard.press('Pause');
    await music.waitForFunction(() => document.getElementById('state').textContent.includes('paused'), { timeout: 10000 });
    await sleep(1000);
    const log = () => music.evaluate(() => minsurf.page.audioLog.slice());
    const during = await log();
    await music.keyboard.press('KeyX');
    await music.waitForFunction(() => !document.getElementById('state').textContent.includes('paused'), { timeout: 10000 });
    await sleep(500);
    const after = await log();
    const cancel = during.findIndex((e) => e.cancel !== undefined);
    if (cancel < 0) fail('no tones called back at the halt');
    else {
      const at = during[cancel].cancel;
      if (during.slice(cancel + 1).length) fail('tones handed on while halted');
      const next = after.slice(during.length);
      if (!next.length) fail('no tones after the halt');
      else if (next[0].start < at + 0.9) fail('a tone after the halt starts ' + (next[0].start - at).toFixed(3) + ' s after it');
    }
  } finally {
    await browser.close();
    server.close();
  }
  if (!process.exitCode) console.log('ok: paused, stepped, resumed, recorded');
})().catch((e) => { fail(e.stack || String(e)); });
