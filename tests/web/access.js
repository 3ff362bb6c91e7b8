// The page for a screen reader and for the keyboard alone:
//   node access.js BUILD_WEB MINIMUM
// MINIMUM: the minimum's text as the native text log has it for SESSION.
// Checked: axe-core on the desktop page and on an emulated phone, at the title,
// during a paced search, at the result and with the menu (the help) open: no
// violation of impact serious or critical (the others are printed); the live
// region's texts of a whole scripted session, in order, with the minimum's
// digits as the native log has them, at most 40 texts and at most one search
// line every 3 s; the keyboard alone from load: the way out of the picture,
// Tab through every control and back in, keys on a control kept from the program.
'use strict';
const path = require('path');
const { KnownDevices } = require('puppeteer-core');
const { serve, launch, waitStatus } = require('./browser');

const fail = (why) => { console.log('FAIL ' + why); process.exitCode = 1; };
const sleep = (ms) => new Promise((r) => setTimeout(r, ms));

// N = 10, X1 = 0.5, Y1 = 1, improvements only, the cone; Esc on the result screen.
const SESSION = '{wait}{esc}10{enter}0.5{enter}1{enter}{enter}{right}{enter}{wait}{esc}';
// Typed on a paced page: N = 6, X1 = 0.5, Y1 = 1, the cone: a search that lasts.
const TYPED = ['Escape', '6', 'Enter', '.', '5', 'Enter', '1', 'Enter', 'Enter', 'ArrowRight', 'Enter'];

async function open(browser, base, query, device) {
  const page = await browser.newPage();
  page.on('pageerror', (e) => fail('page error: ' + e.message));
  if (device) await page.emulate(KnownDevices[device]);
  else await page.setViewport({ width: 1280, height: 960 });
  await page.goto(base + 'index.html?' + query);
  return page;
}
const said = (page) => page.evaluate(() => minsurf.said());
async function until(page, what, test, ms) {
  for (const end = Date.now() + ms; Date.now() < end; await sleep(50))
    if (test(await said(page))) return true;
  fail('never said: ' + what);
  return false;
}

// At most one search line every 3 s, each the area as drawn without its
// padding and the step: "S = 6.283185, H = .0625".
const SEARCHLINE = /^S = ?-?(\d+\.?\d*|\.\d+)(E[-+]\d+)?(, H = ?-?(\d+\.?\d*|\.\d+)(E[-+]\d+)?)?$/;
function spaced(texts, where) {
  const searches = texts.filter((t) => t.kind === 'search');
  for (const t of searches) if (!SEARCHLINE.test(t.text)) fail(where + ': a search line ' + JSON.stringify(t.text));
  for (let i = 1; i < searches.length; ++i)
    if (searches[i].at - searches[i - 1].at < 3000)
      fail(where + ': two search lines within 3 s: ' + JSON.stringify(searches.slice(i - 1, i + 1)));
  return searches.length;
}

// axe-core's violations of impact serious or critical fail; the rest are printed.
async function axe(page, where) {
  await page.addScriptTag({ path: require.resolve('axe-core/axe.min.js') });
  const found = await page.evaluate(async () => (await axe.run(document, { resultTypes: ['violations'] }))
    .violations.map((v) => ({ id: v.id, impact: v.impact, nodes: v.nodes.map((n) => n.target.join(' ')) })));
  for (const v of found) {
    const line = `${where}: ${v.impact} ${v.id} at ${v.nodes.join(', ')}`;
    if (v.impact === 'serious' || v.impact === 'critical') fail(line);
    else console.log('left: ' + line);
  }
}

(async () => {
  const [dir, minimum] = process.argv.slice(2);
  const { server, base } = await serve(path.resolve(dir));
  const browser = await launch();
  try {
    // ---- the scripted session, as heard
    {
      const page = await open(browser, base, 'fps=0&keys=' + encodeURIComponent(SESSION));
      const status = await waitStatus(page, 120000);
      if (status !== 'status 0') fail('the session: ' + status);
      const texts = await said(page);
      for (const t of texts) console.log(`said ${t.at} ms ${t.kind}: ${t.text}`);
      const kinds = texts.map((t) => t.kind).join(' ');
      const want = 'heading prompt field prompt field prompt field choice choice option';
      if (!kinds.startsWith(want)) fail('the texts begin ' + kinds);
      const result = texts.filter((t) => t.kind === 'result');
      if (result.length !== 1 || result[0].text !== `Минимум найден. Минимум равен ${minimum.trim()}. Итераций - ` +
          result[0].text.split('- ').pop() || !/^\d+$/.test(result[0].text.split('- ').pop()))
        fail('the result as heard: ' + JSON.stringify(result));
      const end = texts[texts.length - 1];
      if (end.kind !== 'end' || !end.text.endsWith('статус 0')) fail('the last text: ' + JSON.stringify(end));
      if (texts.length > 40) fail(texts.length + ' texts said');
      spaced(texts, 'the session');
      if (!(await page.evaluate(() => document.title)).includes('ended')) fail('the title at the end: ' + (await page.title()));
      await page.close();
    }

    // ---- axe at the title, in a paced search, at the result, with the menu open
    for (const device of [null, 'Pixel 5']) {
      const where = device || 'desktop';
      const page = await open(browser, base, 'fps=5', device);
      await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 60000 });
      await axe(page, where + ' at the title');
      if (!(await page.title()).includes('running')) fail(where + ': the title while running: ' + (await page.title()));
      for (const k of TYPED) await page.keyboard.press(k);
      await until(page, 'the search', (s) => s.some((t) => t.kind === 'search'), 30000);
      await axe(page, where + ' in a paced search');
      // Two lines of the paced search 3 s apart or more, then on unthrottled.
      await until(page, 'two search lines', (s) => s.filter((t) => t.kind === 'search').length >= 2, 30000);
      for (let i = 0; i < 12; ++i) {
        await page.keyboard.down('Control');
        await page.keyboard.press('F12');
        await page.keyboard.up('Control');
      }
      await until(page, 'the result', (s) => s.some((t) => t.kind === 'result'), 120000);
      spaced(await said(page), where);
      await axe(page, where + ' at the result');
      await page.click(device ? '#menu' : '#helpkey');
      if (device) await page.click('#helpkey');
      await axe(page, where + ' with the menu open');
      await page.close();
    }

    // ---- the keyboard alone from load
    {
      const page = await open(browser, base, 'fps=0');
      await page.waitForFunction(() => window.minsurf && minsurf.page.firstWait > 0, { timeout: 60000 });
      const focus = () => page.evaluate(() => document.activeElement.id || document.activeElement.tagName);
      if ((await focus()) !== 'display') fail('the focus at load: ' + (await focus()));
      await page.keyboard.down('Control');
      await page.keyboard.press('F10');
      await page.keyboard.up('Control');
      const first = await focus();
      if (first !== 'fullscreen') fail('Ctrl+F10 led to ' + first);
      const controls = await page.evaluate(() => [...document.querySelectorAll('#around button, #around input')]
        .filter((e) => e.tabIndex >= 0 && e.getClientRects().length).map((e) => e.id));
      const visited = [first];
      for (let i = 0; i < 30 && visited[visited.length - 1] !== 'display'; ++i) {
        await page.keyboard.press('Tab');
        visited.push(await focus());
      }
      const reached = visited.filter((id) => id !== 'display');
      if (visited[visited.length - 1] !== 'display' || reached.join() !== controls.join())
        fail('Tab went ' + visited.join(' ') + '; the controls are ' + controls.join(' '));
      await page.keyboard.down('Control');
      await page.keyboard.press('F10');
      await page.keyboard.up('Control');
      await page.keyboard.down('Shift');
      await page.keyboard.press('Tab');
      await page.keyboard.up('Shift');
      if ((await focus()) !== 'display') fail('Shift+Tab from the first control: ' + (await focus()));
      // On a control its keys are its own: Enter opens the help, nothing typed.
      await page.focus('#helpkey');
      await page.keyboard.press('Enter');
      await page.keyboard.press('7');
      await sleep(700);
      if ((await page.$eval('#help', (e) => e.hidden)) || (await page.$eval('#helpkey', (e) => e.getAttribute('aria-expanded'))) !== 'true')
        fail('Enter on "?" did not open the help');
      if ((await said(page)).some((t) => t.kind === 'field')) fail('a key on a control reached the program');
      if ((await focus()) !== 'helpkey') fail('the help took the focus away: ' + (await focus()));
      // Back into the picture by Tab, and the keys are the program's again.
      for (let i = 0; i < 30 && (await focus()) !== 'display'; ++i) await page.keyboard.press('Tab');
      await page.keyboard.press('Escape');
      await page.keyboard.press('9');
      await until(page, 'the typed field', (s) => s.some((t) => t.kind === 'field' && t.text === '9'), 5000);
      await page.close();
    }
    if (!process.exitCode) console.log('ok: axe, the session as heard, the keyboard alone');
  } finally {
    await browser.close();
    server.close();
  }
})();
