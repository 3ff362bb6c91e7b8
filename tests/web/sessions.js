// Scripted sessions in the page:
//   node sessions.js BUILD_WEB OUTDIR NAME ADAPTER SCRIPT [NAME ADAPTER SCRIPT...]
// Each session opens index.html?keys=SCRIPT (&adapter=ADAPTER unless it is
// "-"), waits for its end, and writes
// OUTDIR/NAME.png (the first canvas's backing store) and OUTDIR/NAME.status.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, waitStatus, frameBytes } = require('./browser');

(async () => {
  const [dir, out, ...pairs] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  let failed = false;
  try {
    for (let i = 0; i + 2 < pairs.length; i += 3) {
      const [name, adapter, script] = pairs.slice(i, i + 3);
      const page = await browser.newPage();
      page.on('pageerror', (e) => { console.log(name + ': page error: ' + e.message); failed = true; });
      const query = 'keys=' + encodeURIComponent(script) + (adapter === '-' ? '' : '&adapter=' + adapter);
      await page.goto(base + 'index.html?' + query);
      const status = await waitStatus(page, 120000);
      fs.writeFileSync(path.join(out, name + '.png'), await frameBytes(page));
      fs.writeFileSync(path.join(out, name + '.status'), status + '\n');
      console.log(name + ': ' + status);
      await page.close();
    }
  } finally {
    await browser.close();
    server.close();
  }
  process.exit(failed ? 1 : 0);
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
