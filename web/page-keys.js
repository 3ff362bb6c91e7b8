// The page's keys: each key taken while the picture has the focus becomes a
// number for the program: a character
// (its Unicode code point; the program makes it CP866), SCAN | scan code for
// keys without a character, COMMAND | n for the page's own commands (a control
// the program must obey, as sound or pace, taken where the program takes its keys).
'use strict';
(function (P) {
  const SCAN = 0x1000000, COMMAND = 0x2000000;
  const MUTE = 1, SLOWER = 2, FASTER = 3, RASTER = 4, PAUSE = 5, STEP = 6, RESUME = 7;
  P.commands = { MUTE, SLOWER, FASTER, RASTER, PAUSE, STEP, RESUME };
  const keyQueue = [];
  const controlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  const scanKeys = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
    End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };

  // A command of the page into the program's queue.
  P.command = (n) => keyQueue.push(COMMAND | n);
  // The program takes the next key, or -1 when there is none.
  P.nextkey = () => (keyQueue.length ? keyQueue.shift() : -1);

  // What a key press means here: {code} for the program, {action} for the page,
  // or null (the browser keeps it).
  function translate(e) {
    const ctrl = !!e.ctrlKey, shift = !!e.shiftKey, alt = !!e.altKey;
    const key = e.key || '';
    if (alt && !ctrl && key === 'Enter') return { action: P.fullscreen };
    if (ctrl && !alt) {
      switch (key) {
        case 'F5': return { action: P.screenshot };
        case 'F6': return { code: COMMAND | RASTER };
        case 'F7': return { action: P.toggleRecording };
        case 'F8': return { code: COMMAND | MUTE };
        case 'F9': return { code: COMMAND | PAUSE };  // the second Pause key, for keyboards without one
        case 'F11': return { code: COMMAND | SLOWER };
        case 'F12': return { code: COMMAND | FASTER };
      }
    }
    if (e.code === 'Pause' || key === 'Pause' || key === 'Cancel')
      return { code: ctrl ? SCAN | 0 : COMMAND | PAUSE };  // Ctrl+Break; Pause halts the PC
    const f = /^F([1-9]|10)$/.exec(key);
    if (f && !(alt && key === 'F4'))  // Alt+F4 closes the browser's window
      return { code: SCAN | ((alt ? 104 : ctrl ? 94 : shift ? 84 : 59) + Number(f[1]) - 1) };
    if (ctrl && !alt && e.code === 'KeyC') return { code: 3 };
    const printable = [...key].length === 1;
    const altGr = alt && ctrl && printable;  // a character typed with AltGr
    if (e.metaKey || ((alt || ctrl) && !altGr)) return null;
    if (key in controlKeys) return { code: key === 'Tab' && shift ? SCAN | 15 : controlKeys[key] };
    if (key in scanKeys) return { code: SCAN | scanKeys[key] };
    if (printable) return { code: key.codePointAt(0) };
    return null;
  }

  // A key press from the keyboard or from the page's own keys (they pass an
  // object with the fields of a KeyboardEvent they need: key, code, ctrlKey,
  // shiftKey, altKey). True when it was taken. Once the program has ended the
  // keys are the browser's again (Enter on "Start again", F5).
  function press(e) {
    P.startAudio();
    const t = translate(e);
    if (!t || (P.ended && !t.action)) return false;
    if (t.action) t.action();
    else if (e.repeat && t.code === (COMMAND | PAUSE)) return true;  // a held Pause toggles once
    else if (!P.script) keyQueue.push(t.code);
    return true;
  }
  P.press = press;

  // The way out of the picture (a hotkey of the page, never the program's):
  // the focus to the first control shown.
  const shown = (el) => el.getClientRects().length > 0 && !el.disabled;
  const controls = () => [...document.querySelectorAll('#around button, #around input, #around a')]
    .filter((el) => el.tabIndex >= 0 && shown(el));
  const lastControl = () => controls().pop();
  P.toControls = () => {
    const first = controls()[0];
    if (first) first.focus();
  };

  // Keys go to the program while the picture has the focus (or nothing has
  // it); on a control they are the control's, but for the page's hotkeys.
  document.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (e.key === 'F10' && e.ctrlKey && !e.altKey) {
      e.preventDefault();
      P.toControls();
      return;
    }
    const focus = document.activeElement;
    if (!focus || focus === document.body || focus === P.display) {
      if (press(e)) e.preventDefault();
      return;
    }
    // Tab on the last control goes round to the picture (Shift+Tab on the
    // first reaches it by the page's order).
    if (e.key === 'Tab' && !e.shiftKey && !e.ctrlKey && !e.altKey && focus === lastControl()) {
      e.preventDefault();
      P.display.focus();
      return;
    }
    const t = translate(e);
    if (t && (t.action || (t.code & COMMAND) || (t.code === (SCAN | 0)))) {
      if (press(e)) e.preventDefault();
    }
  });
  document.addEventListener('pointerdown', () => P.startAudio());
  document.addEventListener('pointerup', () => P.startAudio());
})(window.minsurfPage);
