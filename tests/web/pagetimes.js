// Times of the web edition in headless Chromium, for bench/web/compare.sh:
// node pagetimes.js BUILD_WEB RUNS SCRIPT
// Prints one JSON line: title (ms from the start of loading to the title
// screen waiting for a key, in the page without a script), session (ms from
// the program's start to its end, the scripted run of SCRIPT), its split:
// outside (ms of it out of the program, at its turns to the browser), asked
// (the ms of waiting among them that the program asked for), turns (how many),
// and typed (the same search typed on the keyboard of the page, unthrottled:
// ms from the last Enter to the bell of the result screen), RUNS of each.
'use strict';
const path = require('path');
const { serve, launch, waitStatus } = require('./browser');

(async () => {
  const [dir, runs, script] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  const times = { title: [], session: [], outside: [], asked: [], turns: [], typed: [], status: [] };
  try {
    for (let r = 0; r < Number(runs); ++r) {
      const page = await browser.newPage();
      await page.setCacheEnabled(false);
      await page.setBypassServiceWorker(true);  // from the server each time, not the page's own cache
      await page.goto(base + 'index.html');
      await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 60000, polling: 10 });
      times.title.push(await page.evaluate(() => minsurf.page.firstWait));
      await page.close();
      const typed = await browser.newPage();
      await typed.goto(base + 'index.html?fps=0');
      await typed.waitForFunction(() => minsurf.page.firstWait > 0, { timeout: 60000, polling: 10 });
      for (const k of ['Escape', '9', '9', 'Enter', 'Escape', '1', 'Enter', 'Escape', '1', 'Enter', ' ', 'Enter', ' '])
        await typed.keyboard.press(k === ' ' ? 'Space' : k);
      await new Promise((r) => setTimeout(r, 300));
      const t0 = await typed.evaluate(() => performance.now());
      await typed.keyboard.press('Enter');
      await typed.waitForFunction(() => minsurf.page.audioLog.some((t) => t.freq === 800), { timeout: 300000, polling: 20 });
      const bell = await typed.evaluate(() => minsurf.page.audioLog.find((t) => t.freq === 800).start * 1000);
      times.typed.push(bell - t0);
      await typed.close();
      const run = await browser.newPage();
      await run.goto(base + 'index.html?fps=0&keys=' + encodeURIComponent(script));
      times.status.push(await waitStatus(run, 300000));
      const t = await run.evaluate(() => [minsurf.page.endedAt - minsurf.page.startedAt, minsurf.page.outside,
        minsurf.page.asked, minsurf.page.turns]);
      times.session.push(t[0]);
      times.outside.push(t[1]);
      times.asked.push(t[2]);
      times.turns.push(t[3]);
      await run.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(JSON.stringify(times));
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
