// Pixels of an 8-bit RGB or RGBA PNG (not interlaced) as {width, height, rgb}.
'use strict';
const zlib = require('zlib');

function pngpixels(buf) {
  if (buf.readUInt32BE(0) !== 0x89504e47) throw new Error('not a PNG');
  let at = 8, width = 0, height = 0, depth = 0, type = 0;
  const idat = [];
  while (at < buf.length) {
    const len = buf.readUInt32BE(at), kind = buf.toString('latin1', at + 4, at + 8);
    const body = buf.subarray(at + 8, at + 8 + len);
    if (kind === 'IHDR') {
      width = body.readUInt32BE(0), height = body.readUInt32BE(4), depth = body[8], type = body[9];
      if (body[12] !== 0) throw new Error('interlaced PNG');
    } else if (kind === 'IDAT') idat.push(body);
    at += 12 + len;
  }
  const channels = { 2: 3, 6: 4 }[type];
  if (depth !== 8 || !channels) throw new Error('PNG of depth ' + depth + ', type ' + type);
  const raw = zlib.inflateSync(Buffer.concat(idat));
  const stride = width * channels, rows = Buffer.alloc(stride * height);
  for (let y = 0; y < height; ++y) {
    const filter = raw[y * (stride + 1)], line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; ++x) {
      const a = x >= channels ? rows[y * stride + x - channels] : 0;
      const b = y > 0 ? rows[(y - 1) * stride + x] : 0;
      const c = x >= channels && y > 0 ? rows[(y - 1) * stride + x - channels] : 0;
      const p = a + b - c, pa = Math.abs(p - a), pb = Math.abs(p - b), pc = Math.abs(p - c);
      const pred = [0, a, b, (a + b) >> 1, pa <= pb && pa <= pc ? a : pb <= pc ? b : c][filter];
      rows[y * stride + x] = (line[x] + pred) & 255;
    }
  }
  const rgb = Buffer.alloc(width * height * 3);
  for (let i = 0; i < width * height; ++i)
    for (let k = 0; k < 3; ++k) rgb[i * 3 + k] = rows[i * channels + k];
  return { width, height, rgb };
}

module.exports = { pngpixels };

// node pngpixels.js A.png B.png: "same", or where they first differ (status 1).
if (require.main === module) {
  const fs = require('fs');
  const [a, b] = process.argv.slice(2).map((f) => pngpixels(fs.readFileSync(f)));
  if (a.width !== b.width || a.height !== b.height) {
    console.log(`sizes differ: ${a.width}x${a.height} and ${b.width}x${b.height}`);
    process.exit(1);
  }
  let diff = 0, first = -1;
  for (let i = 0; i < a.width * a.height; ++i)
    if (a.rgb.compare(b.rgb, i * 3, i * 3 + 3, i * 3, i * 3 + 3) !== 0) { ++diff; if (first < 0) first = i; }
  if (diff === 0) { console.log('same'); process.exit(0); }
  console.log(`${diff} pixels differ, the first at (${first % a.width}, ${Math.floor(first / a.width)})`);
  process.exit(1);
}
