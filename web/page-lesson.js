// The lesson's panel: the study's answer beside the search. For the session's
// rings (X1 and Y1 as last accepted in the program's fields, 1 and 1 before
// any; editable here) it shows the exact analysis and the convergence table
// for a list of N from both starts, with the study's pictures and its files as
// downloads, all made by the study itself compiled for the page and run in a
// worker (web/lesson-worker.js), so that the page's own search keeps its pace.
// At every result screen #lesson-gap says how far the run's minimum lies above
// the exact least area of its rings.
//
// Query: ?study=X1,Y1 [&n=LIST] [&starts=cone|disks|cone,disks] opens the panel
// and computes; #lesson-status then holds "done", or "error: " and the
// study's own words for what it refuses.
//
// The program's texts (web/page-texts.js) tell the rings and the result: the
// fields' accepted values are drawn where the fields stand, the chosen start
// in reverse video, the minimum where the result screen writes it.
'use strict';
(function (P) {
  const $ = P.$, say = window.minsurfLanguage.say;
  const program = P.params.get('program');
  if (program !== null && program !== 'minsurf') return;

  // ---- the study in its worker

  let worker = null, asked = 0;
  const waiting = new Map();
  function study(args) {
    if (!worker) {
      try {
        worker = new Worker('lesson-worker.js');
      } catch (x) {  // a page from the disk has no workers
        return Promise.resolve({ status: -1, out: '', err: 'lesson-worker.js: ' + (x && x.message || x), files: {}, ms: 0 });
      }
      worker.onmessage = (e) => {
        const w = waiting.get(e.data.id);
        waiting.delete(e.data.id);
        if (w) w(e.data);
      };
      worker.onerror = (e) => {
        e.preventDefault();
        for (const w of waiting.values()) w({ status: -1, out: '', err: 'lesson-worker.js: ' + (e.message || 'cannot run'), files: {}, ms: 0 });
        waiting.clear();
        worker = null;
      };
    }
    const id = ++asked;
    return new Promise((resolve) => {
      waiting.set(id, resolve);
      worker.postMessage({ id, args });
    });
  }
  // The study's refusal in its own words, without its name and the usage after it.
  const refusal = (err) => (err.split('\n').find((l) => l.trim() !== '') || '').replace(/^minsurf-study: /, '');

  // The exact least area of the rings (the study's exact.txt, with a case of
  // the fewest evaluations beside it).
  const exactOf = new Map();
  function exact(x1, y1) {
    const key = String(x1) + ',' + String(y1);
    if (!exactOf.has(key)) {
      exactOf.set(key, study([String(x1), String(y1), '--n=2', '--starts=disks']).then((r) => {
        const text = r.files['exact.txt'] ? new TextDecoder().decode(r.files['exact.txt']) : '';
        const least = /^Least: (the stable catenoid|the two disks), (\S+)$/m.exec(text);
        const disks = /^Two disks: pi \(1 \+ Y1\^2\) = (\S+)$/m.exec(text);
        if (!least || !disks) throw new Error(refusal(r.err) || 'no exact analysis');
        return { least: Number(least[2]), catenoid: least[1] === 'the stable catenoid', disks: Number(disks[1]) };
      }));
    }
    return exactOf.get(key);
  }

  // ---- what the program draws

  // The program's double form: " 1.5D-01", "-.5", " 6.283185307179586".
  const programNumber = (t) => {
    const s = t.trim().replace(/[dD]/, 'e');
    return /^-?(\d+\.?\d*|\.\d+)(e[-+]?\d+)?$/.test(s) ? Number(s) : NaN;
  };
  const FIELD_X = 125, X1_ROW = 150, Y1_ROW = 170, REPLAY_ROW = 200;
  const SHAPE_ROW = 270, DISKS_X = 420, REVERSE = 0;
  const MINIMUM_X = 330, MINIMUM_ROW = 250, PROMPT_X = 32, PROMPT_ROW = 100;
  const session = { x1: 1, y1: 1 };        // the rings as last accepted
  let typedX1 = NaN, typedY1 = NaN, fromDisks = false, runX1 = 1, runY1 = 1;
  P.onText((x, y, op, colour, text) => {
    if (x === FIELD_X && y === X1_ROW) typedX1 = programNumber(text);
    else if (x === FIELD_X && y === Y1_ROW) typedY1 = programNumber(text);
    else if (x === 100 && y === REPLAY_ROW) {
      // The replay's question follows the accepted Y1: both fields are taken.
      if (typedX1 > 0 && typedY1 > 0) {
        session.x1 = typedX1;
        session.y1 = typedY1;
        ringsChanged();
      }
    } else if (y === SHAPE_ROW && op === REVERSE) fromDisks = x === DISKS_X;
    else if (x === PROMPT_X && y === PROMPT_ROW) showGap(null);  // the title screen again
    else if (x === MINIMUM_X && y === MINIMUM_ROW) {
      const m = /^(\D+?)\s?(-?\d*\.?\d+(?:D[-+]\d+)?)$/.exec(text);
      if (m) result(programNumber(m[2]));
    }
    if (y === SHAPE_ROW) { runX1 = session.x1; runY1 = session.y1; }
  }, [[FIELD_X, X1_ROW], [FIELD_X, Y1_ROW], [100, REPLAY_ROW], [null, SHAPE_ROW], [PROMPT_X, PROMPT_ROW],
    [MINIMUM_X, MINIMUM_ROW]]);

  // ---- the gap of the result screen

  const gap = document.createElement('p');
  gap.id = 'lesson-gap';
  gap.hidden = true;
  gap.setAttribute('aria-live', 'polite');
  const bar = $('bar'), help = $('help');
  bar.insertBefore(gap, help);
  let shownRun = 0;
  function showGap(words) {
    ++shownRun;
    gap.textContent = words || '';
    gap.hidden = !words;
  }
  const area = (v) => v.toPrecision(7);
  const relative = (v) => v.toExponential(1);
  function gapWords(e, minimum, disks) {
    const kind = e.catenoid ? say('катеноид', 'catenoid') : say('два диска', 'two disks');
    const least = say('точная наименьшая площадь ', 'exact least area ') + area(e.least) + ' (' + kind + '); ';
    const g = (minimum - e.least) / e.least;
    const how = g > 0 ? say('выше на ' + relative(g) + ', относительно', relative(g) + ' above, relative')
      : g < 0 ? say('ниже на ' + relative(-g) + ', относительно', relative(-g) + ' below, relative')
        : say('ровно на ней', 'exactly on it');
    if (disks && Math.abs(minimum - e.disks) <= 1e-9 * e.disks)
      return least + say('этот поиск остался на двух дисках, в их локальном минимуме ' + area(minimum) + ', ',
        'this search stayed at the two disks, their local minimum ' + area(minimum) + ', ') + how;
    return least + say('этот поиск ', 'this search ') + how;
  }
  function result(minimum) {
    if (!isFinite(minimum)) return;
    const run = ++shownRun, disks = fromDisks;
    exact(runX1, runY1).then((e) => {
      if (run === shownRun) showGap(gapWords(e, minimum, disks));
    }, () => {});
  }

  // ---- the panel

  const root = document.documentElement;
  const el = (tag, props = {}, ...children) => {
    const e = Object.assign(document.createElement(tag), props);
    e.append(...children);
    return e;
  };
  const DEFAULT_N = '2,3,5,10,20,30,50,99';
  const field = (id, value, size) => el('input', { id, value, size, spellcheck: false, autocomplete: 'off' });
  const x1 = field('lesson-x1', '1', 10), y1 = field('lesson-y1', '1', 10), ns = field('lesson-n', DEFAULT_N, 22);
  const starts = el('select', { id: 'lesson-starts' },
    el('option', { value: 'cone,disks' }, say('конус и диски · cone, disks', 'cone, disks')),
    el('option', { value: 'cone' }, say('конус · cone', 'cone')),
    el('option', { value: 'disks' }, say('диски · disks', 'disks')));
  const compute = el('button', { type: 'submit', id: 'lesson-compute' }, say('Вычислить · Compute', 'Compute'));
  const sweep = el('button', { type: 'button', id: 'lesson-sweep',
    title: say('Наименьшая площадь против X1 · The least area against X1', 'The least area against X1') },
  say('Развёртка по X1 · Sweep', 'Sweep over X1'));
  const close = el('button', { type: 'button', id: 'lesson-close', title: say('Закрыть · Close', 'Close') }, '\u00d7');
  const label = (text, input) => el('label', {}, text, ' ', input);
  const form = el('form', { id: 'lesson-form' },
    label('X1', x1), label('Y1', y1), label('N', ns), label(say('начало · starts', 'starts'), starts), compute, sweep);
  const status = el('span', { id: 'lesson-status' });
  const words = el('span', { id: 'lesson-words' });
  const notes = el('p', { id: 'lesson-notes', hidden: true });
  const exactText = el('pre', { id: 'lesson-exact' });
  const table = el('table', { id: 'lesson-table' });
  const pictures = el('div', { id: 'lesson-pictures' });
  const files = el('p', { id: 'lesson-files' });
  const panel = el('section', { id: 'lesson', hidden: true },
    el('header', {}, el('h2', {}, say('Урок · Lesson', 'Lesson')), close),
    el('p', { id: 'lesson-about' }, say(
      'Кольца радиуса 1 при x = 0 и радиуса Y1 при x = X1: точный катеноид и два диска, и поиск программы для списка N из обоих начал.',
      'Rings of radius 1 at x = 0 and of radius Y1 at x = X1: the exact catenoid and the two disks, and the program\'s search for a list of N from both starts.')),
    form, el('p', { id: 'lesson-state' }, status, ' ', words), notes, exactText, table, pictures, files);
  panel.setAttribute('aria-label', say('Урок · Lesson', 'Lesson'));
  // Beside the keys' and controls' landmark, a region of its own.
  let around = $('bar');
  while (around.parentNode !== document.body) around = around.parentNode;
  document.body.insertBefore(panel, around.nextSibling);

  const opener = el('button', { type: 'button', id: 'lesson-open', title: say('Точный ответ рядом с поиском · The exact answer beside the search',
    'The exact answer beside the search') }, say('Урок · Lesson', 'Lesson'));
  opener.setAttribute('aria-expanded', 'false');
  opener.setAttribute('aria-controls', 'lesson');
  // Among the controls; on a touch screen in the open menu's line beside the
  // language's switch (web/touch.js), where the menu's grid has no row to spare.
  const touchline = $('touchline'), language = $('language');
  if (touchline && language && language.parentNode === touchline) touchline.insertBefore(opener, language.nextSibling);
  else $('controls').insertBefore(opener, $('state'));

  // The fields follow the session's rings unless they were edited here.
  let offered = ['1', '1'];
  function ringsChanged() {
    const now = [String(session.x1), String(session.y1)];
    if (x1.value === offered[0] && y1.value === offered[1]) [x1.value, y1.value] = now;
    offered = now;
  }
  function openPanel(open) {
    panel.hidden = !open;
    root.classList.toggle('lesson-open', open);
    opener.setAttribute('aria-expanded', String(open));
    // On a touch screen the panel takes the keys' place, as the menu does: one at a time.
    if (open && root.classList.contains('menu') && $('menu')) $('menu').click();
    requestAnimationFrame(() => window.dispatchEvent(new Event('resize')));
  }
  new MutationObserver(() => {
    if (root.classList.contains('menu') && !panel.hidden) openPanel(false);
  }).observe(root, { attributes: true, attributeFilter: ['class'] });
  opener.addEventListener('click', () => {
    openPanel(panel.hidden);
    if (!panel.hidden && !computed) run(false);
  });
  close.addEventListener('click', () => { openPanel(false); P.display.focus(); });
  // The panel's fields take their own keys: none of them reaches the program.
  panel.addEventListener('keydown', (e) => e.stopPropagation());
  panel.addEventListener('keypress', (e) => e.stopPropagation());
  form.addEventListener('submit', (e) => { e.preventDefault(); run(false); });
  sweep.addEventListener('click', () => run(true));

  // ---- a study and what it gives

  let computed = false, urls = [], current = 0;
  const ORDER = ['study.csv', 'sweep.csv', 'exact.txt', 'minimum.svg', 'minimum.png', 'lines.svg', 'lines.png',
    'sweep.svg', 'sweep.png', 'minimum.gi', 'lines.gi', 'sweep.gi'];
  const TYPES = { csv: 'text/csv', txt: 'text/plain', svg: 'image/svg+xml', png: 'image/png', gi: 'application/octet-stream' };
  const CAPTIONS = {
    minimum: say('Минимум поиска против N · The minimum of the search against N', 'The minimum of the search against N'),
    lines: say('Итоговые ломаные над точной кривой · The final broken lines over the exact curve', 'The final broken lines over the exact curve'),
    sweep: say('Наименьшая площадь против X1 · The least area against X1', 'The least area against X1'),
  };
  const HEADINGS = {
    X1: 'X1', N: 'N', start: say('начало · start', 'start'), minimum: say('минимум · minimum', 'minimum'),
    evaluations: say('вычислений · evaluations', 'evaluations'), relative_gap: say('отн. разрыв · relative gap', 'relative gap'),
    shape: say('форма · ended near', 'ended near'),
  };
  const SHOWN = ['X1', 'N', 'start', 'minimum', 'evaluations', 'relative_gap', 'shape'];

  function showTable(csv) {
    const lines = csv.trim().split('\n').map((l) => l.split(','));
    const head = lines.shift();
    const columns = SHOWN.map((c) => head.indexOf(c)).filter((i) => i >= 0);
    table.replaceChildren(el('thead', {}, el('tr', {}, ...columns.map((i) => el('th', {}, HEADINGS[head[i]] || head[i])))),
      el('tbody', {}, ...lines.map((row) => el('tr', {}, ...columns.map((i) => el('td', {}, row[i] === undefined ? '' : row[i]))))));
  }

  async function run(sweeping) {
    computed = true;
    const id = ++current;
    const args = [x1.value.trim(), y1.value.trim()].filter((v) => v !== '');
    args.push('--n=' + ns.value.replace(/\s+/g, ''), '--starts=' + starts.value);
    if (sweeping) {
      args.push('--sweep');
      if (ns.value.replace(/\s+/g, '') === DEFAULT_N) args.splice(args.indexOf('--n=' + DEFAULT_N), 1);  // the sweep's own N
    }
    status.textContent = 'computing';
    words.textContent = say('вычисляется…', 'computing…');
    compute.disabled = sweep.disabled = true;
    const begun = performance.now();
    const r = await study(args);
    const total = performance.now() - begun;
    if (id !== current) return;
    compute.disabled = sweep.disabled = false;
    for (const u of urls) URL.revokeObjectURL(u);
    urls = [];
    const csvName = sweeping ? 'sweep.csv' : 'study.csv';
    const problems = r.err.split('\n').filter((l) => l.startsWith('minsurf-study: '));
    if (r.status === 2 || r.status < 0 || !r.files[csvName]) {
      status.textContent = 'error: ' + (refusal(r.err) || 'status ' + r.status);
      words.textContent = '';
      notes.hidden = true;
      exactText.textContent = '';
      table.replaceChildren();
      pictures.replaceChildren();
      files.replaceChildren();
      return;
    }
    const text = (name) => (r.files[name] ? new TextDecoder().decode(r.files[name]) : '');
    exactText.textContent = text('exact.txt');
    showTable(text(csvName));
    const blob = (name) => {
      const u = URL.createObjectURL(new Blob([r.files[name]], { type: TYPES[name.split('.').pop()] }));
      urls.push(u);
      return u;
    };
    pictures.replaceChildren(...['minimum', 'lines', 'sweep'].filter((n) => r.files[n + '.svg']).map((n) =>
      el('figure', {}, el('img', { src: blob(n + '.svg'), alt: CAPTIONS[n] }), el('figcaption', {}, CAPTIONS[n]))));
    files.replaceChildren(...ORDER.filter((n) => r.files[n]).map((n) => el('a', { href: blob(n), download: n }, n)));
    notes.textContent = problems.map((l) => l.replace(/^minsurf-study: /, '')).join('\n');
    notes.hidden = problems.length === 0;
    lesson.last = { status: r.status, ms: r.ms, total, args };
    ++lesson.runs;
    words.textContent = say('готово', 'ready') + ' (' + (r.ms / 1000).toFixed(3) + say(' с', ' s') + ')';
    status.textContent = 'done';
  }

  // For links and tests: ?study=X1,Y1[&n=LIST][&starts=LIST].
  const lesson = window.minsurfLesson = { session, open: openPanel, run, last: null, runs: 0 };
  const asked_ = P.params.get('study');
  if (asked_ !== null) {
    // A plus left bare in the address comes as a blank (1E+30): no number has one.
    const rings = asked_.replace(/ /g, '+').split(',');
    x1.value = rings[0] || '';
    y1.value = rings.slice(1).join(',');
    if (P.params.has('n')) ns.value = P.params.get('n');
    if (P.params.has('starts')) {
      const s = P.params.get('starts');
      if (![...starts.options].some((o) => o.value === s)) starts.append(el('option', { value: s }, s));
      starts.value = s;
    }
    openPanel(true);
    run(false);
  }
})(window.minsurfPage);
