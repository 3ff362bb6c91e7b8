// Key texts of real keyboard events in the page: node keytexts.js BUILD_WEB SHOTS_DIR
// The keys example shows the text of every key it gets. Batches of eight keys
// go through the browser's input pipeline; after each the page must show the
// native headless shot s1.png, s2.png... of the same keys typed by a script.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, waitStatus, frameBytes } = require('./browser');
const { pngpixels } = require('./pngpixels');

// A key as a Russian layout sends it: key, code, virtual key, the text it types.
const russian = (key, code, vk, shift) => ({ key, code, vk, text: key, shift });
const batches = [
  ['F1', 'F10', 'ArrowLeft', 'ArrowRight', 'ArrowUp', 'ArrowDown', 'Home', 'End'],
  ['PageUp', 'PageDown', 'Insert', 'Delete', 'Tab', 'Backspace', 'Enter', 'Control+KeyC'],
  ['KeyA', 'Shift+KeyZ', 'Digit5', russian('ж', 'Semicolon', 186), russian('Ё', 'Backquote', 192, true),
   'Period', '{', 'Space'],
  ['Numpad7', 'Shift+Digit1', 'NumpadEnter', russian('я', 'KeyZ', 90), 'Minus', 'Slash', 'KeyE', 'Equal'],
];

async function press(page, cdp, k) {
  if (typeof k === 'string') {
    const parts = k.split('+');
    const key = parts.pop();
    for (const m of parts) await page.keyboard.down(m);
    await page.keyboard.press(key);
    for (const m of parts.reverse()) await page.keyboard.up(m);
    return;
  }
  const base = { key: k.key, code: k.code, windowsVirtualKeyCode: k.vk, nativeVirtualKeyCode: k.vk,
                 modifiers: k.shift ? 8 : 0 };
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyDown', ...base, text: k.text });
  await cdp.send('Input.dispatchKeyEvent', { type: 'keyUp', ...base });
}

(async () => {
  const [dir, shots] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => { console.log('page error: ' + e.message); process.exitCode = 1; });
    await page.goto(base + 'index.html?program=keys&fps=0');
    await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 30000 });
    const cdp = await page.target().createCDPSession();
    for (let b = 0; b < batches.length; ++b) {
      for (const k of batches[b]) await press(page, cdp, k);
      const want = pngpixels(fs.readFileSync(path.join(shots, `s${b + 1}.png`)));
      let same = false;
      for (const until = Date.now() + 30000; !same && Date.now() < until;) {
        const got = pngpixels(await frameBytes(page));
        same = got.width === want.width && got.rgb.equals(want.rgb);
        if (!same) await new Promise((r) => setTimeout(r, 100));
      }
      const names = batches[b].map((k) => (typeof k === 'string' ? k : k.key)).join(' ');
      if (!same) {
        console.log(`FAIL: after ${names} the page does not show the native key texts (s${b + 1}.png)`);
        fs.writeFileSync(path.join(shots, `page-s${b + 1}.png`), await frameBytes(page));
        process.exitCode = 1;
      } else {
        console.log(`ok: ${names}`);
      }
    }
    await page.keyboard.press('Escape');
    const status = await waitStatus(page, 10000);
    if (status !== 'status 0') { console.log('FAIL: Esc ended with ' + status); process.exitCode = 1; }
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
