// The page around the web edition: the program's side, loaded last. It starts the
// program asked for, lets it go on from its waits, and shows its end; the page's
// other scripts (web/page-display.js lists them) show the frames, take the keys,
// play the sound and offer the controls and downloads. Query: ?keys=SCRIPT (a
// scripted run, as headless), ?type=SCRIPT (the script typed once the program
// first waits for a key, then the keyboard, the touch keys and the sound the
// user's; not with ?keys=, refused with status 4), ?fps=N, ?adapter=cga|ega|vga,
// ?lang=ru|en (web/page-language.js),
// ?program=minsurf|banner|plot|keys|music (another name is refused, status 4).
//
// window.minsurf.press({key, code, ctrlKey, shiftKey, altKey}) types a key by
// the same path as the keyboard (on-screen keys go into the #keys row and call
// it); a control of the page that the program must obey (sound, pace) is a
// command in the same queue, taken where the program takes its keys.
'use strict';
(function (P) {
  const $ = P.$, params = P.params, script = P.script, say = window.minsurfLanguage.say;
  const typed = params.get('type');
  const programs = ['minsurf', 'banner', 'plot', 'keys', 'music'];
  const asked = params.get('program');
  const known = asked === null || programs.includes(asked);
  const program = P.program = known && asked !== null ? asked : 'minsurf';
  const reports = P.reports = [];
  // The program has first waited, ended or cannot start: what the page put off
  // for its first second may start (web/page-install.js).
  const settled = () => { if (P.programSettled) P.programSettled(); };

  // ---- the end of the program

  function programEnded(status) {
    if (P.ended) return;
    P.ended = true;
    page.endedAt = performance.now();
    settled();
    P.putFrame();  // the last frame, handed over by the program's end
    P.offerFiles();
    const last = reports.length ? reports[reports.length - 1] + ' · ' : '';
    $('endtext').textContent = last + say('Программа завершилась · The program has ended:', 'The program has ended:');
    $('status').textContent = 'status ' + status;
    $('end').hidden = false;
    $('restart').focus();
    P.showState();
    P.sayEnd(status, reports.length ? reports[reports.length - 1] : '');
  }

  // ---- the program's side of the page (device/host/host_web.cpp, device/sound/audio_web.cpp)

  // The program goes on from a wait; its end comes out of it as an ExitStatus.
  function resume(wake) {
    try {
      wake();
    } catch (e) {
      if (!(e && e.name === 'ExitStatus')) throw e;
    }
  }
  const channel = new MessageChannel(), wakes = [];
  channel.port1.onmessage = () => { const w = wakes.shift(); if (w) resume(w); };

  const page = {
    program,
    frame(at, w, h) {
      P.frame(at, w, h);
      if (!page.firstFrame) page.firstFrame = performance.now();
    },
    nextkey: P.nextkey,
    pace: P.showPace,
    muted: P.showMuted,
    paused: P.showPaused,
    say: P.say,
    textPlaces: P.textPlaces,
    yield(ms, wake) {
      const at = performance.now();
      ++page.turns;
      page.asked += ms;
      const back = () => {
        page.outside += performance.now() - at;
        wake();
      };
      if (ms > 0) {
        if (!page.firstWait) {
          page.firstWait = at;
          settled();
        }
        setTimeout(() => resume(back), ms);
      } else {
        wakes.push(back);
        channel.port2.postMessage(0);
      }
    },
    tone: P.tone,
    hush: P.hush,
    cancel: P.cancelTones,
    audioLog: P.audioLog,
    // Times on the page's clock (ms from the start of loading): the program
    // started, its first frame, its first wait for a key, its end.
    startedAt: 0,
    firstFrame: 0,
    firstWait: 0,
    endedAt: 0,
    // The program's turns to the browser: how many, the ms it spent out of
    // its own code at them (the page, the browser and the waits), and the ms
    // of waiting it asked for (sleeps, the pace, the waits for a key).
    turns: 0,
    outside: 0,
    asked: 0,
  };

  window.Module = {
    page,
    preRun: [() => {
      page.startedAt = performance.now();
      if (script !== null) {
        ENV.TOLM_KEYS = script;
        ENV.TOLM_VIDEO = 'none';
      } else if (typed !== null) {
        // A key script in a window: used up, it leaves the keyboard to the user.
        ENV.TOLM_KEYS = '{wait}' + typed;
      }
      if (params.has('fps')) ENV.TOLM_FPS = params.get('fps');
      if (params.has('adapter')) ENV.TOLM_ADAPTER = params.get('adapter');
      ENV.TOLM_LANG = window.minsurfLanguage.setting;
      for (const start of P.beforeStart || []) start();
    }],
    print: (text) => console.log(text),
    printErr: (text) => { console.warn(text); reports.push(text); },
    // The loader "exits" main as soon as it first yields (Asyncify has unwound
    // it, its data still held): that is no end. Every real end comes by exit().
    quit: (status, toThrow) => {
      if (!(typeof Asyncify !== 'undefined' && Asyncify.currData)) programEnded(status);
      throw toThrow;
    },
  };

  // For tests and for the page's own keys (touch): the same path as a real key.
  window.minsurf = {
    press: P.press, page, svgOf: P.svgOf,
    ended: () => P.ended,
    audioState: P.audioState,
    files: P.offeredFiles,
    recording: P.recording,
    pauseKey: P.pauseKey,
    recordingTracks: P.recordingTracks,
    said: P.said,
  };

  if (script !== null) P.hideNotice();
  P.showPace(0);
  P.showState();
  P.display.focus();

  // A program the page does not know is refused as the program refuses a
  // setting at its start: one line and status 4.
  if (!known) {
    reports.push('?program=' + asked + say(': нет такой программы · no such program (', ': no such program (') +
      programs.join(', ') + ')');
    programEnded(4);
    return;
  }
  if (script !== null && typed !== null) {
    reports.push(say('?keys= и ?type= вместе нельзя · ?keys= and ?type= cannot go together',
      '?keys= and ?type= cannot go together'));
    programEnded(4);
    return;
  }

  // What cannot run says so where the picture would be. Opened from the disk
  // the browser refuses the program's files (its script or its WebAssembly,
  // whichever it asks for first): the page says how to open it instead.
  let cannot = false;
  function cannotRun(why) {
    if (cannot) return;
    cannot = true;
    settled();
    if (location.protocol === 'file:')
      why += say(' · Откройте папку через HTTP, например ./run --web · Serve the folder over HTTP, e.g. ./run --web',
        ' · Serve the folder over HTTP, e.g. ./run --web');
    $('endtext').textContent = why;
    $('end').hidden = false;
  }
  // Before the program starts, a failure is its loading's. The loader fetches
  // the WebAssembly through fetch(), and a refused fetch would be lost in the
  // loader's own promise (a missing file only comes out later as an abort): the
  // page hears of either here, until the program starts.
  const fileName = (url) => String(url).replace(/[?#].*/, '').split('/').pop();
  const loading = (what) => { if (!page.startedAt) cannotRun(say('Не загружается · Cannot load ', 'Cannot load ') + what); };
  const pageFetch = window.fetch;
  if (pageFetch) {
    window.fetch = function (resource, ...rest) {
      const name = fileName(resource && resource.url ? resource.url : resource);
      return pageFetch.call(this, resource, ...rest).then((response) => {
        if (!response.ok) loading(name + ': ' + response.status + ' ' + response.statusText);
        return response;
      }, (err) => {
        loading(name + ': ' + (err && err.message ? err.message : err));
        throw err;
      });
    };
    window.Module.preRun.unshift(() => { window.fetch = pageFetch; });
  }
  window.addEventListener('error', (e) => {
    if (e.filename && e.filename.endsWith('/' + program + '.js')) loading(program + '.js: ' + e.message);
  });
  window.Module.onAbort = (what) => cannotRun(say('Программа прервана · The program was aborted: ', 'The program was aborted: ') + what);
  const s = document.createElement('script');
  s.src = program + '.js';
  s.onerror = () => cannotRun(say('Не загружается · Cannot load ', 'Cannot load ') + fileName(s.src));
  document.body.appendChild(s);
})(window.minsurfPage);
