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

// Wait until the program has ended; resolves to "status N". The page's own
// observer of #status waits: puppeteer's waiting helpers would inject a
// polling script into the page, to be compiled there in the middle of the
// session. A page still loading, or loading anew, is asked again.
async function waitStatus(page, timeoutMs) {
  const end = Date.now() + timeoutMs;
  for (;;) {
    const left = end - Date.now();
    if (left <= 0) throw new Error('no end in ' + timeoutMs + ' ms');
    const status = await page.evaluate((ms) => new Promise((resolve) => {
      const status = document.getElementById('status');
      if (!status) return resolve(null);
      const look = () => {
        if (!/^status \d+$/.test(status.textContent)) return false;
        observer.disconnect();
        clearTimeout(timer);
        resolve(status.textContent);
        return true;
      };
      const observer = new MutationObserver(look);
      const timer = setTimeout(() => { observer.disconnect(); resolve(null); }, ms);
      if (!look()) observer.observe(status, { childList: true, characterData: true, subtree: true });
    }), Math.min(left, 1000)).catch(() => null);  // a context gone with a navigation: asked again
    if (status) return status;
    await new Promise((r) => setTimeout(r, 20));
  }
}

// The first canvas's backing store as PNG bytes.
async function frameBytes(page) {
  const url = await page.$eval('canvas', (c) => c.toDataURL('image/png'));
  return Buffer.from(url.split(',')[1], 'base64');
}

module.exports = { files, serve, launch, chromiumPath, waitStatus, frameBytes };
