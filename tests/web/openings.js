// Ways the page is opened that must end in words, not a black page:
// node openings.js BUILD_WEB COPIES
// COPIES holds copies of the page (the files the build lists in page-files.txt)
// with part of the program: whole/ (minsurf.js and .wasm), nojs/ (no
// minsurf.js), nowasm/ (no minsurf.wasm). Each case opens a page and waits for
// the end line (#end shown); it checks its words and #status.
'use strict';
const path = require('path');
const { serve, launch } = require('./browser');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const SERVE = /\.\/run --web/;

// name; where: 'file' (the disk) or 'http' (served); folder under COPIES ('' for
// the build itself); query; words the end line must hold (and must not);
// status: what #status must say ('' for none: nothing ran); asked: a file the
// page must never ask for.
const CASES = [
  // From the disk the WebAssembly is refused first; without the script, that.
  { name: 'disk', where: 'file', folder: '', query: '', words: [/minsurf\.wasm/, SERVE], status: '' },
  { name: 'disk, no script', where: 'file', folder: 'nojs', query: '', words: [/minsurf\.js/, SERVE], status: '' },
  // Served but incomplete: it says what is missing, and nothing of serving.
  { name: 'served, no wasm', where: 'http', folder: 'nowasm', query: '', words: [/minsurf\.wasm/], not: SERVE, status: '' },
  { name: 'served, no script', where: 'http', folder: 'nojs', query: '', words: [/Cannot load .*minsurf\.js/], not: SERVE, status: '' },
  // A program the page does not know, refused as the program refuses a setting
  // (the key script's refusal beside it, from the listed files alone).
  { name: 'unknown program', where: 'http', folder: 'whole', query: '?program=bogus',
    words: [/\?program=bogus/, /minsurf, banner, plot, keys, music/, /The program has ended:$/], status: 'status 4', asked: /\/(bogus|minsurf)\.(js|wasm)$/ },
  { name: 'empty program', where: 'http', folder: 'whole', query: '?program=',
    words: [/\?program=:/], status: 'status 4', asked: /\/minsurf\.(js|wasm)$/ },
  { name: 'program in capitals', where: 'file', folder: '', query: '?program=MINSURF',
    words: [/\?program=MINSURF/], not: SERVE, status: 'status 4', asked: /\/minsurf\.(js|wasm)$/ },
  { name: 'refused key script', where: 'http', folder: 'whole', query: '?keys=' + encodeURIComponent('{bogus}'),
    words: [/bogus/, /The program has ended:$/], status: 'status 4' },
];

(async () => {
  const [web, copies] = process.argv.slice(2).map((d) => path.resolve(d));
  const servers = {};
  const browser = await launch();
  try {
    for (const c of CASES) {
      const folder = c.folder ? path.join(copies, c.folder) : web;
      let url;
      if (c.where === 'file') {
        url = 'file://' + folder + '/index.html' + c.query;
      } else {
        if (!servers[folder]) servers[folder] = await serve(folder);
        url = servers[folder].base + 'index.html' + c.query;
      }
      const page = await browser.newPage();
      const asked = [];
      page.on('request', (r) => asked.push(r.url().replace(/[?#].*/, '')));
      try {
        await page.goto(url);
        await page.waitForFunction(() => !document.getElementById('end').hidden &&
          document.getElementById('endtext').textContent !== '', { timeout: 30000, polling: 50 });
      } catch (e) {
        fail(c.name + ': no end line (' + e.message.split('\n')[0] + ')');
        await page.close();
        continue;
      }
      // A moment for a later failure that would overwrite the first.
      await new Promise((r) => setTimeout(r, 300));
      const text = await page.$eval('#endtext', (e) => e.textContent);
      const status = await page.$eval('#status', (e) => e.textContent);
      await page.close();
      const missing = c.words.filter((w) => !w.test(text));
      if (missing.length) fail(c.name + ': "' + text + '" lacks ' + missing.join(', '));
      else if (c.not && c.not.test(text)) fail(c.name + ': "' + text + '" has ' + c.not);
      else if (status !== c.status) fail(c.name + ': #status "' + status + '", not "' + c.status + '"');
      else if (c.asked && asked.some((u) => c.asked.test(u)))
        fail(c.name + ': the page asked for ' + asked.filter((u) => c.asked.test(u)).join(' '));
      else console.log('ok ' + c.name + ': "' + text + '"' + (status ? ' ' + status : ''));
    }
  } finally {
    await browser.close();
    for (const s of Object.values(servers)) s.server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
