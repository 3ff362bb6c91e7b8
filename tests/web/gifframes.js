// A GIF as Chromium shows it: each frame composed by the browser's own decoder
// (ImageDecoder), drawn on a canvas, printed as the SHA-256 of its RGB bytes,
// a line each (as tests/support/gifcheck.py GIF digests prints them).
// Usage: node gifframes.js FILE.gif
'use strict';
const fs = require('fs');
const os = require('os');
const path = require('path');
const { serve, launch } = require('./browser.js');

(async () => {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), 'gifframes-'));
  fs.copyFileSync(process.argv[2], path.join(dir, 'r.gif'));
  fs.writeFileSync(path.join(dir, 'index.html'), '<!doctype html><title>frames</title>');
  const { server, base } = await serve(dir);
  const browser = await launch();
  try {
    const page = await browser.newPage();
    await page.goto(base + 'index.html');
    const digests = await page.evaluate(async () => {
      const data = await (await fetch('r.gif')).arrayBuffer();
      const decoder = new ImageDecoder({ data, type: 'image/gif' });
      await decoder.tracks.ready;
      const count = decoder.tracks.selectedTrack.frameCount;
      const canvas = new OffscreenCanvas(1, 1);
      const g = canvas.getContext('2d', { willReadFrequently: true });
      const out = [];
      for (let i = 0; i < count; ++i) {
        const { image } = await decoder.decode({ frameIndex: i });
        canvas.width = image.displayWidth;
        canvas.height = image.displayHeight;
        g.drawImage(image, 0, 0);
        image.close();
        const px = g.getImageData(0, 0, canvas.width, canvas.height).data;
        const rgb = new Uint8Array(px.length / 4 * 3);
        for (let k = 0, j = 0; k < px.length; k += 4) {
          rgb[j++] = px[k];
          rgb[j++] = px[k + 1];
          rgb[j++] = px[k + 2];
        }
        const d = new Uint8Array(await crypto.subtle.digest('SHA-256', rgb));
        out.push(Array.from(d, (x) => x.toString(16).padStart(2, '0')).join(''));
      }
      return out;
    });
    process.stdout.write(digests.join('\n') + '\n');
  } finally {
    await browser.close();
    server.close();
    fs.rmSync(dir, { recursive: true, force: true });
  }
})().catch((e) => {
  console.error(e && e.stack || e);
  process.exit(1);
});
