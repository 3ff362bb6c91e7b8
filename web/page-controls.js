// The page's controls: its buttons, the help, the pace, and pause and
// recording as the window's title says them, here beside the pace and in the
// page's title (which says the end as well).
'use strict';
(function (P) {
  const $ = P.$, C = P.commands, say = window.minsurfLanguage.say;

  P.fullscreen = () => {
    const s = $('screen');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (s.requestFullscreen) s.requestFullscreen().catch(() => {});
    P.display.focus();
  };

  // The program tells its pace and state at every screen it opens, mostly
  // unchanged: a text written again anew would lay the page out again, in the
  // middle of a search, so only a change is written.
  const setText = (id, text) => { const e = $(id); if (e.textContent !== text) e.textContent = text; };

  P.showPace = (pace) => {
    setText('pace', pace ? pace + say(' кадр/с · frames/s', ' frames/s')
      : say('без ограничения · unthrottled', 'unthrottled'));
  };

  let paused = false, marked = '';
  P.showState = () => {
    const words = [];
    const recording = P.recording();
    if (paused) words.push(say('пауза / paused', 'paused'));
    if (recording) words.push('● rec');
    setText('state', words.join(' '));
    // The page's title says the state: running, paused, recording, ended.
    const state = P.ended ? [say('завершена / ended', 'ended')] : words.length ? words : [say('идёт / running', 'running')];
    const title = [P.program, ...state].join(' ');
    if (document.title !== title) document.title = title;
    setText('pause', paused ? say('Дальше · Go on', 'Go on') : say('Пауза · Pause', 'Pause'));
    setText('record', recording ? say('Стоп · Stop ●', 'Stop ●') : say('Запись · Record', 'Record'));
    // The marks over the picture, drawn again when they change.
    const marks = String(paused) + String(recording);
    if (P.paint && marks !== marked) {
      marked = marks;
      P.paint();
    }
  };
  P.marks = () => ({ halted: paused, recording: P.recording() });
  P.showPaused = (p) => {
    paused = p;
    P.showState();
  };

  // The on-screen pause key (web/touch.js): Pause, and while halted a step,
  // as the frame advance of an emulator (a finger has no Space key).
  P.pauseKey = () => { P.startAudio(); P.command(paused ? C.STEP : C.PAUSE); };

  const buttons = {
    fullscreen: () => P.fullscreen(),
    shot: () => P.screenshot(),
    sound: () => P.command(C.MUTE),
    slower: () => P.command(C.SLOWER),
    faster: () => P.command(C.FASTER),
    pause: () => P.command(paused ? C.RESUME : C.PAUSE),
    record: () => P.toggleRecording(),
    restart: () => location.reload(),
  };
  // A click gives the keys back to the picture; a control worked from the
  // keyboard (a click of no pointer) keeps the focus.
  for (const [id, act] of Object.entries(buttons))
    $(id).addEventListener('click', (e) => { P.startAudio(); act(); if (e.detail > 0) P.display.focus(); });

  // The help: a panel the "?" control opens and closes.
  $('helpkey').addEventListener('click', () => {
    const open = $('help').hidden;
    $('help').hidden = !open;
    $('helpkey').setAttribute('aria-expanded', String(open));
  });
  // A click on the picture gives it the keys (a canvas takes no focus of itself
  // in every browser).
  P.display.addEventListener('pointerdown', () => P.display.focus());
})(window.minsurfPage);
