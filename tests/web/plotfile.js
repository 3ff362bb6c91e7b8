// The picture file in the page: node plotfile.js BUILD_WEB OUTDIR SCRIPT
// Runs plot by ?keys=SCRIPT, then writes what the page offers for download:
// OUTDIR/page.gi (the file plot wrote into the page's file system),
// OUTDIR/page.svg (its SVG, made in the page), OUTDIR/page.status.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, waitStatus } = require('./browser');

(async () => {
  const [dir, out, script] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  try {
    const page = await browser.newPage();
    page.on('pageerror', (e) => { console.log('page error: ' + e.message); process.exitCode = 1; });
    await page.goto(base + 'index.html?program=plot&keys=' + encodeURIComponent(script));
    fs.writeFileSync(path.join(out, 'page.status'), (await waitStatus(page, 60000)) + '\n');
    const files = await page.evaluate(() => minsurf.files());
    const links = await page.$$eval('#files a', (as) => as.map((a) => a.textContent));
    console.log('offered: ' + links.join(' '));
    if (!files.includes('temp.gi') || !links.includes('temp.gi') || !links.includes('temp.svg')) {
      console.log('FAIL: the page does not offer temp.gi and temp.svg');
      process.exitCode = 1;
      return;
    }
    const gi = await page.evaluate(() => btoa(String.fromCharCode(...FS.readFile('temp.gi'))));
    fs.writeFileSync(path.join(out, 'page.gi'), Buffer.from(gi, 'base64'));
    fs.writeFileSync(path.join(out, 'page.svg'), await page.evaluate(() => minsurf.svgOf('temp.gi')));
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
