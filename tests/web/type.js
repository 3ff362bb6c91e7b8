// ?type=SCRIPT in the page: node type.js BUILD_WEB SHOTS SCRIPT, SHOTS holding
// the native session's shots: typed.png (SCRIPT typed at the title), choice.png
// (Enter after it), result.png (Enter again: the search's end) and end.png
// (after Esc). The page types SCRIPT by itself, starts no sound, and then takes
// the keyboard: the same keys bring the same screens and the same end, status 0.
// On a touch screen the keys take over likewise. ?keys= and ?type= together
// are refused with status 4.
'use strict';
const path = require('path');
const fs = require('fs');
const { serve, launch, waitStatus, frameBytes } = require('./browser');
const { pngpixels } = require('./pngpixels');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

(async () => {
  const [dir, shots, script] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  const shot = (name) => pngpixels(fs.readFileSync(path.join(shots, name + '.png')));
  const same = (a, b) => a.width === b.width && a.height === b.height && a.rgb.equals(b.rgb);
  try {
    // shows(page, NAME): the page's frame comes to be the native shot NAME.
    const shows = async (page, name, ms = 30000) => {
      const want = shot(name);
      for (const end = Date.now() + ms; Date.now() < end; await sleep(50))
        if (same(pngpixels(await frameBytes(page)), want)) return true;
      fail(name + ': the page never showed the native screen');
      return false;
    };
    const open = async (query) => {
      const page = await browser.newPage();
      page.on('pageerror', (e) => fail('page error: ' + e.message));
      await page.goto(base + 'index.html?' + query);
      return page;
    };
    const link = 'type=' + encodeURIComponent(script);

    // The keyboard: typed by the link, then Enter, Enter and Esc from the user.
    const page = await open(link + '&fps=0');
    if (await shows(page, 'typed')) {
      await sleep(500);
      if (await page.evaluate(() => minsurf.ended())) fail('the page ended after the typed keys');
      const sound = await page.evaluate(() => minsurf.audioState());
      if (sound !== 'none') fail('sound started before the user\'s first key: ' + sound);
      await page.keyboard.press('Enter');
      await shows(page, 'choice');
      const started = await page.evaluate(() => minsurf.audioState());
      if (started === 'none') fail('the first key did not start the sound');
      await page.keyboard.press('Enter');
      if (await shows(page, 'result', 120000)) {
        await page.keyboard.press('Escape');
        const status = await waitStatus(page, 30000);
        if (status !== 'status 0') fail('ended with ' + status);
        if (!same(pngpixels(await frameBytes(page)), shot('end'))) fail('the last frame is not the native end');
      }
    }
    await page.close();

    // The touch keys take over as well.
    const touch = await open(link + '&fps=0&touch=1');
    if (await shows(touch, 'typed')) {
      await touch.click('#keys button[data-key="Enter"]');
      await shows(touch, 'choice');
    }
    await touch.close();

    // Both forms together: refused.
    const both = await open('keys=' + encodeURIComponent('{esc}') + '&' + link);
    const status = await waitStatus(both, 30000);
    const said = await both.$eval('#endtext', (e) => e.textContent);
    if (status !== 'status 4' || !said.includes('?type=')) fail('?keys= with ?type=: ' + status + ', "' + said + '"');
    await both.close();
  } finally {
    await browser.close();
    server.close();
  }
  if (!process.exitCode) console.log('ok: typed, then the keyboard and the touch keys');
})().catch((e) => { fail(e.stack || String(e)); });
