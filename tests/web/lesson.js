// The lesson's panel: node lesson.js BUILD_WEB DIR, DIR as web_lesson_test.sh
// leaves it (the native study's files of each case, what it said to each
// refusal, its time for the default study). Checked: ?study= gives the native
// study.csv, exact.txt and pictures' SVG byte for byte, the PNGs' pixels, and
// the sweep by the panel's button; the refusals say "error: " and the study's
// own words; the panel beside or under the picture on a desktop, never over
// it; a search at 30 drawn states a second keeps that pace while the
// panel computes; after whole N = 10 sessions from either start #lesson-gap says
// the gap of the native study's case, and #status still holds the status.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, waitStatus } = require('./browser');
const { pngpixels } = require('./pngpixels');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));
const lines = (file) => fs.readFileSync(file, 'utf8').split('\n').filter((l) => l).map((l) => l.split('\t'));

async function open(browser, base, query) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => fail(query + ': page error: ' + e.message));
  await page.goto(base + 'index.html?' + query);
  return page;
}

// #lesson-status once the study has answered ("done" or "error: ...").
async function answered(page) {
  await page.waitForFunction(() => /^(done|error: )/.test(document.getElementById('lesson-status').textContent),
    { timeout: 120000, polling: 50 });
  return page.$eval('#lesson-status', (e) => e.textContent);
}

// The bytes of the panel's download of this name, or null.
async function download(page, name) {
  const b64 = await page.evaluate(async (n) => {
    const a = document.querySelector(`#lesson a[download="${n}"]`);
    if (!a) return null;
    const bytes = new Uint8Array(await (await fetch(a.href)).arrayBuffer());
    let s = '';
    for (let i = 0; i < bytes.length; i += 0x8000) s += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
    return btoa(s);
  }, name);
  return b64 === null ? null : Buffer.from(b64, 'base64');
}

const query = (rings, ns, starts) => 'study=' + rings + (ns === '-' ? '' : '&n=' + ns) +
  (starts === '-' || starts === 'sweep' ? '' : '&starts=' + starts);

async function sameFiles(page, name, native) {
  for (const file of ['study.csv', 'exact.txt', 'minimum.svg', 'lines.svg', 'sweep.csv', 'sweep.svg']) {
    const want = fs.existsSync(path.join(native, file)) ? fs.readFileSync(path.join(native, file)) : null;
    const got = await download(page, file);
    if (!want !== !got) fail(`${name}: ${file} ${want ? 'not offered' : 'offered, natively not written'}`);
    else if (want && !want.equals(got)) fail(`${name}: ${file} differs from the native study's`);
  }
  for (const file of ['minimum.png', 'lines.png', 'sweep.png']) {
    const want = fs.existsSync(path.join(native, file)) ? pngpixels(fs.readFileSync(path.join(native, file))) : null;
    const got = await download(page, file);
    if (!want !== !got) fail(`${name}: ${file} ${want ? 'not offered' : 'offered, natively not written'}`);
    else if (want) {
      const p = pngpixels(got);
      if (p.width !== want.width || p.height !== want.height || !p.rgb.equals(want.rgb))
        fail(`${name}: ${file}'s pixels differ from the native study's`);
    }
  }
}

(async () => {
  const [web, dir] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(web));
  const browser = await launch();
  try {
    // ---- ?study= against the native study
    for (const [name, rings, ns, starts] of lines(path.join(dir, 'cases'))) {
      const page = await open(browser, base, query(rings, ns, starts));
      let status = await answered(page);
      if (starts === 'sweep') {
        if (status !== 'done') fail(`${name}: before the sweep: ${status}`);
        await page.click('#lesson-sweep');
        await page.waitForFunction(() => document.querySelector('#lesson a[download="sweep.csv"]') &&
          document.getElementById('lesson-status').textContent === 'done', { timeout: 120000, polling: 50 });
        status = await answered(page);
      }
      if (status !== 'done') fail(`${name}: #lesson-status ${status}`);
      await sameFiles(page, name, path.join(dir, 'native-' + name));
      const rows = await page.$$eval('#lesson-table tbody tr', (r) => r.length);
      const csv = fs.readFileSync(path.join(dir, 'native-' + name, starts === 'sweep' ? 'sweep.csv' : 'study.csv'), 'utf8');
      if (rows !== csv.trim().split('\n').length - 1) fail(`${name}: the table has ${rows} rows`);
      const shown = await page.$eval('#lesson-exact', (e) => e.textContent);
      if (shown !== fs.readFileSync(path.join(dir, 'native-' + name, 'exact.txt'), 'utf8')) fail(`${name}: the panel's exact analysis`);
      await page.close();
    }

    // ---- refused rings and lists
    for (const [name, rings, ns, starts, said] of lines(path.join(dir, 'refused'))) {
      const page = await open(browser, base, query(rings, ns, starts));
      const status = await answered(page);
      if (status !== 'error: ' + said) fail(`${name}: "${status}", natively "${said}"`);
      if (await page.$('#lesson a[download="study.csv"]')) fail(`${name}: a study.csv offered`);
      await page.close();
    }

    // ---- on a desktop the panel stands beside the picture (under it in a tall
    // window), never over it, and the page does not scroll
    for (const [width, height, where] of [[1400, 900, 'beside'], [800, 1100, 'under']]) {
      const page = await browser.newPage();
      await page.setViewport({ width, height });
      await page.goto(base + 'index.html?study=0.8,1.3');
      await answered(page);
      await sleep(300);
      const g = await page.evaluate(() => {
        const r = (id) => { const b = document.getElementById(id).getBoundingClientRect(); return { x: b.left, y: b.top, w: b.width, h: b.height }; };
        return { display: r('display'), lesson: r('lesson'), scroll: [document.scrollingElement.scrollWidth, document.scrollingElement.scrollHeight] };
      });
      const d = g.display, l = g.lesson;
      const meets = d.x < l.x + l.w && l.x < d.x + d.w && d.y < l.y + l.h && l.y < d.y + d.h;
      const placed = where === 'beside' ? l.x >= d.x + d.w - 0.5 : l.y >= d.y + d.h - 0.5;
      if (meets || !placed || l.w < 200 || l.h < 200 || d.w < 300)
        fail(`${width}x${height}: the picture ${JSON.stringify(d)}, the panel ${JSON.stringify(l)}, not ${where}`);
      if (g.scroll[0] > width || g.scroll[1] > height) fail(`${width}x${height}: the page scrolls (${g.scroll})`);
      await page.close();
    }

    // ---- the default study of the first rings, its time beside the native one
    {
      const page = await open(browser, base, 'study=1,1');
      const status = await answered(page);
      if (status !== 'done') fail('the default study: ' + status);
      await sameFiles(page, 'the default study', path.join(dir, 'native-timed'));
      const t = await page.evaluate(() => minsurfLesson.last);
      const native = Number(fs.readFileSync(path.join(dir, 'native-us'), 'utf8')) / 1000;
      console.log(`the default study (1 1): in the page ${t.total.toFixed(1)} ms (the study's own run ${t.ms.toFixed(1)} ms), ` +
        `native ${native.toFixed(1)} ms`);
      await page.close();
    }

    // ---- the pace of a search while the panel computes
    {
      const page = await open(browser, base, 'fps=30');
      await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 60000 });
      await sleep(1000);
      for (const k of ['Escape', '9', '9', 'Enter', '1', 'Enter', '1', 'Enter', 'Enter', 'Space', 'Enter'])
        await page.keyboard.press(k, { delay: 20 });
      await page.evaluate(() => {
        window.frames_ = [];
        const frame = minsurf.page.frame;
        minsurf.page.frame = (...a) => { frames_.push(performance.now()); return frame(...a); };
      });
      await sleep(1500);
      const rate = (from, to) => page.evaluate((a, b) => frames_.filter((t) => t >= a && t < b).length / ((b - a) / 1000), from, to);
      const now = () => page.evaluate(() => performance.now());
      const a0 = await now();
      await sleep(4000);
      const before = await rate(a0, a0 + 4000);
      await page.click('#lesson-open');
      const b0 = await now();
      let studies = 0;
      while ((await now()) < b0 + 4000) {
        await answered(page);
        ++studies;
        await page.click('#lesson-compute');
      }
      const during = await rate(b0, b0 + 4000);
      if (Math.abs(before - 30) > 1 || Math.abs(during - 30) > 1)
        fail(`the pace of 30: ${before.toFixed(2)} drawn states a second before the panel, ${during.toFixed(2)} while it computed`);
      console.log(`the pace of 30: ${before.toFixed(2)} before, ${during.toFixed(2)} while the panel computed ${studies} studies`);
      await page.close();
    }

    // ---- the gap line after whole N = 10 sessions
    const csv = fs.readFileSync(path.join(dir, 'native-ten', 'study.csv'), 'utf8').trim().split('\n').map((l) => l.split(','));
    const exact = fs.readFileSync(path.join(dir, 'native-ten', 'exact.txt'), 'utf8');
    const least = /^Least: the stable catenoid, (\S+)$/m.exec(exact);
    if (!least) throw new Error('the N = 10 rings were meant to have the catenoid least');
    const leastArea = Number(least[1]);
    const sessions = [
      ['cone', ' ', 'en', (m, g) => `exact least area ${leastArea.toPrecision(7)} (catenoid); this search ${g} above, relative`],
      ['disks', '', 'en', (m, g) => `exact least area ${leastArea.toPrecision(7)} (catenoid); this search stayed at the two disks, ` +
        `their local minimum ${m.toPrecision(7)}, ${g} above, relative`],
      ['cone', ' ', 'ru', (m, g) => `точная наименьшая площадь ${leastArea.toPrecision(7)} (катеноид); этот поиск выше на ${g}, относительно`],
    ];
    for (const [start, space, lang, words] of sessions) {
      const keys = `{wait}{esc}10{enter}{esc}.8{enter}{esc}1.3{enter}{enter}${space}{enter}{wait}{esc}`;
      const page = await open(browser, base, 'lang=' + lang + '&keys=' + encodeURIComponent(keys));
      const status = await waitStatus(page, 120000);
      if (status !== 'status 0') fail(`the ${start} session: ${status}`);
      await page.waitForFunction(() => !document.getElementById('lesson-gap').hidden, { timeout: 60000, polling: 50 });
      const row = csv.find((r) => r[0] === '10' && r[1] === start);
      const m = Number(row[3]);
      const want = words(m, ((m - leastArea) / leastArea).toExponential(1));
      const got = await page.$eval('#lesson-gap', (e) => e.textContent);
      if (got !== want) fail(`the ${start} session (${lang}): #lesson-gap "${got}", not "${want}"`);
      if ((await page.$eval('#status', (e) => e.textContent)) !== 'status 0') fail(`the ${start} session: #status changed`);
      const x = await page.evaluate(() => [minsurfLesson.session.x1, minsurfLesson.session.y1].join());
      if (x !== '0.8,1.3') fail(`the ${start} session: the panel took the rings ${x}`);
      await page.close();
    }
    if (!process.exitCode) console.log('ok: the lesson panel');
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
