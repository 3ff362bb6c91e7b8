// The default study of the rings 1 and 1 in the page's lesson panel, timed in
// headless Chromium: node studytime.js WEB_BUILD RUNS prints {total, run}, the
// milliseconds of each run from the request to the answer (the worker and its
// instance included) and of the study's own run in it.
'use strict';
const path = require('path');
const { serve, launch } = require('../../tests/web/browser');

(async () => {
  const [dir, runs] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  const times = { total: [], run: [] };
  try {
    const page = await browser.newPage();
    await page.goto(base + 'index.html?study=1,1');
    for (let r = 0; r <= Number(runs); ++r) {
      if (r > 0) await page.click('#lesson-compute');
      await page.waitForFunction((n) => minsurfLesson.last && minsurfLesson.runs === n &&
        document.getElementById('lesson-status').textContent === 'done', { timeout: 120000, polling: 20 }, r + 1);
      const t = await page.evaluate(() => minsurfLesson.last);
      if (r > 0) {  // the first run also loads and compiles the study
        times.total.push(t.total);
        times.run.push(t.ms);
      }
    }
  } finally {
    await browser.close();
    server.close();
  }
  console.log(JSON.stringify(times));
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
