// The page's controls: its buttons, the pace, and pause and recording as the
// window's title says them, here beside the pace and in the page's title.
'use strict';
(function (P) {
  const $ = P.$, C = P.commands;

  P.fullscreen = () => {
    const s = $('screen');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (s.requestFullscreen) s.requestFullscreen().catch(() => {});
    P.display.focus();
  };

  P.showPace = (beats) => {
    $('pace').textContent = beats ? beats + ' кадр/с · frames/s' : 'без ограничения · unthrottled';
  };

  let paused = false;
  P.showState = () => {
    const words = [];
    const recording = P.recording();
    if (paused) words.push('пауза / paused');
    if (recording) words.push('● rec');
    $('state').textContent = words.join(' ');
    document.title = [P.program, ...words].join(' ');
    $('pause').textContent = paused ? 'Дальше · Go on' : 'Пауза · Pause';
    $('record').textContent = recording ? 'Стоп · Stop ●' : 'Запись · Record';
  };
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
  for (const [id, act] of Object.entries(buttons))
    $(id).addEventListener('click', () => { P.startAudio(); act(); P.display.focus(); });
})(window.minsurfPage);
