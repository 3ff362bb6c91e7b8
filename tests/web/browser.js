// The web edition in headless Chromium, for the browser tests and benchmarks:
// a small static server over build-web/ and puppeteer-core driving the
// installed browser (it downloads none).
'use strict';
const fs = require('fs');
const http = require('http');
const path = require('path');
const puppeteer = require('puppeteer-core');

const types = {
  '.html': 'text/html; charset=utf-8', '.js': 'text/javascript', '.css': 'text/css',
  '.wasm': 'application/wasm', '.png': 'image/png', '.webmanifest': 'application/manifest+json',
  '.svg': 'image/svg+xml', '.txt': 'text/plain; charset=utf-8',
};

// The answers of a static server over the folder folderOf() names.
function files(folderOf) {
  return (req, res) => {
    const dir = folderOf();
    const name = decodeURIComponent(new URL(req.url, 'http://x').pathname).replace(/^\/+/, '') || 'index.html';
    const file = path.join(dir, path.normalize(name));
    if (!file.startsWith(dir) || !fs.existsSync(file) || !fs.statSync(file).isFile()) {
      res.writeHead(404);
      res.end();
      return;
    }
    res.writeHead(200, { 'Content-Type': types[path.extname(file)] || 'application/octet-stream' });
    fs.createReadStream(file).pipe(res);
  };
}

// Serve dir on 127.0.0.1 at a free port; resolves to {server, base}.
function serve(dir) {
  const server = http.createServer(files(() => dir));
  return new Promise((resolve) => server.listen(0, '127.0.0.1', () =>
    resolve({ server, base: 'http://127.0.0.1:' + server.address().port + '/' })));
}

function chromiumPath() {
  for (const p of [process.env.CHROMIUM, '/usr/bin/chromium', '/usr/bin/chromium-browser'])
    if (p && fs.existsSync(p)) return p;
  return null;
}

// options: userDataDir (a profile kept between launches), args (more of Chromium's).
async function launch(options = {}) {
  return puppeteer.launch({
    executablePath: chromiumPath(),
    headless: true,
    userDataDir: options.userDataDir,
    args: ['--no-sandbox', '--disable-dev-shm-usage', '--autoplay-policy=no-user-gesture-required', '--mute-audio',
      ...(options.args || [])],
  });
}

// Wait until the program has ended; resolves to "status N".
async function waitStatus(page, timeoutMs) {
  await page.waitForFunction(() => /^status \d+$/.test(document.getElementById('status').textContent),
    { timeout: timeoutMs, polling: 50 });
  return page.$eval('#status', (e) => e.textContent);
}

// The first canvas's backing store as PNG bytes.
async function frameBytes(page) {
  const url = await page.$eval('canvas', (c) => c.toDataURL('image/png'));
  return Buffer.from(url.split(',')[1], 'base64');
}

module.exports = { files, serve, launch, chromiumPath, waitStatus, frameBytes };
