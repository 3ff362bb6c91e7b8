// The page's language: node language.js BUILD_WEB OUTDIR SCRIPT
// The session SCRIPT (?keys=) in a page with nothing stored: Russian, the page's
// words as they are, the switch offering English; the switch stores English and
// loads the page again, the program's run then English, and so after a reload;
// ?lang=ru over the stored choice; ?lang=en in a browser that stored nothing;
// ?lang=english refused by the program (status 4); the touch keys' captions in
// English. Each run's last frame and status go to
// OUTDIR (ru, en-switched, en-reloaded, ru-asked, en-asked .png and .status)
// for the shell side to compare with the native runs.
'use strict';
const fs = require('fs');
const path = require('path');
const { serve, launch, waitStatus, frameBytes } = require('./browser');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const CYRILLIC = /[\u0400-\u04ff]/;

// The page's own words: the bar's texts, titles and labels, and the page's title.
async function words(page) {
  return page.evaluate(() => {
    const out = [document.title];
    for (const e of document.querySelectorAll('#bar *, #keys *, #display')) {
      if (e.id === 'language') continue;
      for (const n of e.childNodes) if (n.nodeType === 3 && n.textContent.trim()) out.push(n.textContent.trim());
      for (const a of ['title', 'aria-label']) if (e.getAttribute(a)) out.push(e.getAttribute(a));
    }
    return out;
  });
}

async function state(page) {
  return page.evaluate(() => ({
    lang: document.documentElement.lang,
    label: document.getElementById('language').textContent,
    tip: document.getElementById('language').title,
    inControls: document.getElementById('language').parentElement.id === 'controls',
    help: document.getElementById('help').textContent.trim(),
  }));
}

async function run(page, out, name) {
  const status = await waitStatus(page, 120000);
  fs.writeFileSync(path.join(out, name + '.png'), await frameBytes(page));
  fs.writeFileSync(path.join(out, name + '.status'), status + '\n');
  console.log(name + ': ' + status);
}

(async () => {
  const [dir, out, script] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  const keys = 'keys=' + encodeURIComponent(script);
  try {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    page.on('pageerror', (e) => fail('page error: ' + e.message));

    await page.goto(base + 'index.html?' + keys);
    await run(page, out, 'ru');
    let s = await state(page);
    if (s.lang !== 'ru' || s.label !== 'English' || !s.inControls) fail('Russian page: ' + JSON.stringify(s));
    if (!/Restarts the program in English/.test(s.tip) || !CYRILLIC.test(s.tip)) fail('Russian switch tip: ' + s.tip);
    if (!/^Поле: .* · Fields: /s.test(s.help)) fail('Russian help line: ' + s.help);

    await Promise.all([page.waitForNavigation(), page.click('#language')]);
    if (!page.url().includes('keys=') || page.url().includes('lang=')) fail('switched to ' + page.url());
    await run(page, out, 'en-switched');
    s = await state(page);
    if (s.lang !== 'en' || s.label !== 'Русский' || s.tip !== 'Restarts the program in Russian')
      fail('English page: ' + JSON.stringify(s));
    const english = (await words(page)).filter((w) => CYRILLIC.test(w));
    if (english.length) fail('Russian words on the English page: ' + JSON.stringify(english));
    if (!/^Fields: type the answer/.test(s.help)) fail('English help line: ' + s.help);

    await page.reload();
    await run(page, out, 'en-reloaded');
    s = await state(page);
    if (s.lang !== 'en') fail('after a reload the page is ' + s.lang);

    await page.goto(base + 'index.html?lang=ru&' + keys);
    await run(page, out, 'ru-asked');
    s = await state(page);
    if (s.lang !== 'ru' || s.label !== 'English') fail('?lang=ru over the stored choice: ' + JSON.stringify(s));
    await context.close();

    // ?lang=en with nothing stored; the touch keys in English, the switch in the menu.
    const fresh = await browser.createBrowserContext();
    const asked = await fresh.newPage();
    asked.on('pageerror', (e) => fail('page error: ' + e.message));
    await asked.goto(base + 'index.html?lang=en&' + keys);
    await run(asked, out, 'en-asked');
    // A language the program does not know: refused by it as natively.
    await asked.goto(base + 'index.html?lang=english&' + keys);
    const refused = await waitStatus(asked, 120000);
    const said = await asked.$eval('#endtext', (e) => e.textContent);
    if (refused !== 'status 4' || !said.includes('TOLM_LANG must be ru (Russian, the default) or en (English)'))
      fail('?lang=english: ' + refused + ', ' + said);
    if (await asked.evaluate(() => document.documentElement.lang) !== 'ru') fail('?lang=english: the page is not Russian');
    await asked.goto(base + 'index.html?lang=en&touch=1&keys=' + encodeURIComponent('{wait}'));
    await waitStatus(asked, 120000);
    const touch = await words(asked);
    const captions = await asked.$$eval('#keys small', (l) => l.map((e) => e.textContent));
    if (!captions.includes('back') || captions.some((c) => CYRILLIC.test(c))) fail('touch captions: ' + captions);
    if (touch.some((w) => CYRILLIC.test(w))) fail('Russian words on the English touch page: ' + touch.filter((w) => CYRILLIC.test(w)));
    await asked.click('#menu');
    const shown = await asked.$eval('#language', (b) => b.getBoundingClientRect().height > 0 && b.closest('#bar') !== null && getComputedStyle(b).display !== 'none');
    if (!shown) fail('the switch is not in the touch menu');
    await fresh.close();
  } finally {
    await browser.close();
    server.close();
  }
})().catch((e) => { console.log(String(e && e.stack || e)); process.exit(1); });
