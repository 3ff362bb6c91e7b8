// Times of the web edition in headless Chromium, for bench/web/compare.sh:
// node pagetimes.js BUILD_WEB RUNS SCRIPT
// Prints one JSON line: title (ms from the start of loading to the title
// screen waiting for a key, in the page without a script) and session (ms from
// the program's start to its end, the scripted run of SCRIPT), RUNS of each.
'use strict';
const path = require('path');
const { serve, launch, waitStatus } = require('./browser');

(async () => {
  const [dir, runs, script] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  const times = { title: [], session: [], status: [] };
  try {
    for (let r = 0; r < Number(runs); ++r) {
      const page = await browser.newPage();
      await page.setCacheEnabled(false);
      await page.goto(base + 'index.html');
      await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 60000, polling: 10 });
      times.title.push(await page.evaluate(() => minsurf.page.firstWait));
      await page.close();
      const run = await browser.newPage();
      await run.goto(base + 'index.html?fps=0&keys=' + encodeURIComponent(script));
      times.status.push(await waitStatus(run, 300000));
      times.session.push(await run.evaluate(() => minsurf.page.endedAt - minsurf.page.startedAt));
      await run.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(JSON.stringify(times));
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
