// The page around the web edition: it shows the frames the program hands over
// (device/host/host_web.cpp), turns keyboard events into the program's key texts,
// plays the sound queue with Web Audio (device/sound/audio_web.cpp), and offers the
// controls. Query: ?keys=SCRIPT (a scripted run, as headless), ?fps=N,
// ?adapter=cga|ega|vga, ?program=minsurf|banner|plot|keys|music.
//
// window.minsurf.press({key, code, ctrlKey, shiftKey, altKey}) types a key by
// the same path as the keyboard (on-screen keys go into the #keys row and call
// it); a control of the page that the program must obey (sound, pace) is a
// command in the same queue, taken where the program takes its keys.
'use strict';
(function () {
  const params = new URLSearchParams(location.search);
  const programs = ['minsurf', 'banner', 'plot', 'keys', 'music'];
  const program = programs.includes(params.get('program')) ? params.get('program') : 'minsurf';
  const script = params.get('keys');
  const $ = (id) => document.getElementById(id);
  const frameCanvas = $('frame'), display = $('display');
  const frameContext = frameCanvas.getContext('2d');
  const displayContext = display.getContext('2d');

  // ---- frames: the newest one is put into the first canvas at the next
  // animation frame (at most once a frame), then drawn onto the display canvas.
  let image = null, framePending = false, ended = false;

  function putFrame() {
    framePending = false;
    if (!image) return;
    if (frameCanvas.width !== image.width || frameCanvas.height !== image.height) {
      frameCanvas.width = image.width;
      frameCanvas.height = image.height;
    }
    frameContext.putImageData(image, 0, 0);
    paint();
  }

  // The largest 4:3 picture in the display, at any size.
  function pictureRect(ow, oh) {
    const w = ow * 3 <= oh * 4 ? ow : Math.floor(oh * 4 / 3);
    const h = Math.floor(w * 3 / 4);
    return [Math.floor((ow - w) / 2), Math.floor((oh - h) / 2), w, h];
  }

  // Sharp at any size: each emulated pixel becomes a block of whole display
  // pixels, the smallest whole multiple at or above the picture in each
  // direction (so modes of 350 and 200 rows get even rows), and that is reduced
  // smoothly to the exact size; below the frame's own size the reduction
  // averages, so that no one-pixel stroke disappears.
  const sharpCanvas = document.createElement('canvas');
  const sharpContext = sharpCanvas.getContext('2d');

  function paint() {
    const ratio = window.devicePixelRatio || 1;
    const ow = Math.max(1, Math.round(display.clientWidth * ratio));
    const oh = Math.max(1, Math.round(display.clientHeight * ratio));
    if (display.width !== ow || display.height !== oh) {
      display.width = ow;
      display.height = oh;
    }
    displayContext.fillStyle = '#000';
    displayContext.fillRect(0, 0, ow, oh);
    if (!image) return;
    const [x, y, w, h] = pictureRect(ow, oh);
    const fw = frameCanvas.width, fh = frameCanvas.height;
    const sw = fw * Math.max(1, Math.ceil(w / fw)), sh = fh * Math.max(1, Math.ceil(h / fh));
    let source = frameCanvas;
    if (sw !== w || sh !== h) {
      if (sw !== fw || sh !== fh) {
        if (sharpCanvas.width !== sw || sharpCanvas.height !== sh) {
          sharpCanvas.width = sw;
          sharpCanvas.height = sh;
        }
        sharpContext.imageSmoothingEnabled = false;
        sharpContext.drawImage(frameCanvas, 0, 0, sw, sh);
        source = sharpCanvas;
      }
      // Bilinear from the whole multiple; averaging where the picture is
      // smaller than the frame itself.
      displayContext.imageSmoothingEnabled = true;
      displayContext.imageSmoothingQuality = w < fw || h < fh ? 'high' : 'low';
    } else {
      displayContext.imageSmoothingEnabled = false;
    }
    displayContext.drawImage(source, x, y, w, h);
  }
  new ResizeObserver(paint).observe(display);

  // ---- keys: each taken key becomes a number for the program: a character
  // (its Unicode code point; the program makes it CP866), SCAN | scan code for
  // keys without a character, COMMAND | n for the page's own commands.
  const SCAN = 0x1000000, COMMAND = 0x2000000;
  const MUTE = 1, SLOWER = 2, FASTER = 3, RASTER = 4, PAUSE = 5, STEP = 6, RESUME = 7;
  const keyQueue = [];
  const controlKeys = { Enter: 13, Escape: 27, Backspace: 8, Tab: 9 };
  const scanKeys = {
    Home: 71, ArrowUp: 72, PageUp: 73, ArrowLeft: 75, ArrowRight: 77,
    End: 79, ArrowDown: 80, PageDown: 81, Insert: 82, Delete: 83,
  };

  // What a key press means here: {code} for the program, {action} for the page,
  // or null (the browser keeps it).
  function translate(e) {
    const ctrl = !!e.ctrlKey, shift = !!e.shiftKey, alt = !!e.altKey;
    const key = e.key || '';
    if (alt && !ctrl && key === 'Enter') return { action: fullscreen };
    if (ctrl && !alt) {
      switch (key) {
        case 'F5': return { action: screenshot };
        case 'F6': return { code: COMMAND | RASTER };
        case 'F7': return { action: toggleRecording };
        case 'F8': return { code: COMMAND | MUTE };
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
    startAudio();
    const t = translate(e);
    if (!t || (ended && !t.action)) return false;
    if (t.action) t.action();
    else if (!script) keyQueue.push(t.code);
    return true;
  }

  document.addEventListener('keydown', (e) => {
    if (e.isComposing) return;
    if (press(e)) e.preventDefault();
  });
  document.addEventListener('pointerdown', () => startAudio());
  document.addEventListener('pointerup', () => startAudio());

  // ---- sound: tones at the times the program gives, on the page's clock
  // (performance.now); Web Audio starts at the first key or click.
  const LEVEL = 0.18, RAMP = 0.003, SOFTNESS = 3, LATENCY = 0.05;
  let audio = null, wave = null, master = null, offset = null, muted = false;
  const audioLog = [];

  // The speaker's square with its corners rounded, tanh(3 sin), as a periodic wave.
  function softSquare(context) {
    const harmonics = 48, samples = 4096;
    const real = new Float32Array(harmonics + 1), imag = new Float32Array(harmonics + 1);
    for (let n = 1; n <= harmonics; n += 2) {
      let s = 0;
      for (let k = 0; k < samples; ++k) {
        const x = 2 * Math.PI * k / samples;
        s += Math.tanh(SOFTNESS * Math.sin(x)) / Math.tanh(SOFTNESS) * Math.sin(n * x);
      }
      imag[n] = 2 * s / samples;
    }
    return context.createPeriodicWave(real, imag, { disableNormalization: true });
  }

  // The notice keeps its room: the controls must not move under the pointer
  // between a button's press and its release.
  function hideNotice() { $('notice').style.visibility = 'hidden'; }

  function startAudio() {
    if (script) return;
    if (audio) {
      // A finger's press is no user activation yet (its release is): a context
      // made then waits suspended for the next one.
      if (audio.state === 'suspended') audio.resume();
      return;
    }
    const Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return;
    audio = new Context();
    audio.resume();
    wave = softSquare(audio);
    master = audio.createGain();
    master.gain.value = muted ? 0 : 1;
    master.connect(audio.destination);
    hideNotice();
  }

  function tone(freq, start, seconds) {
    audioLog.push({ freq, start, seconds });
    if (!audio || audio.state !== 'running') return;
    const expected = audio.currentTime - performance.now() / 1000 + LATENCY;
    if (offset === null || Math.abs(offset - expected) > 0.1) offset = expected;
    let when = start + offset;
    const end = when + seconds;
    if (end <= audio.currentTime) return;
    when = Math.max(when, audio.currentTime);
    const ramp = Math.min(RAMP, (end - when) / 2);
    const osc = audio.createOscillator(), gain = audio.createGain();
    osc.setPeriodicWave(wave);
    osc.frequency.value = freq;
    gain.gain.setValueAtTime(0, when);
    gain.gain.linearRampToValueAtTime(LEVEL, when + ramp);
    gain.gain.setValueAtTime(LEVEL, end - ramp);
    gain.gain.linearRampToValueAtTime(0, end);
    osc.connect(gain).connect(master);
    osc.start(when);
    osc.stop(end);
    playingTones.push({ osc, gain, end });
    while (playingTones.length && playingTones[0].end <= audio.currentTime) playingTones.shift();
  }

  // The PC halted: every tone handed on stops at once (with a short fall, no
  // click); the program hands on again what was left of them when it goes on.
  const playingTones = [];
  function cancelTones() {
    audioLog.push({ cancel: performance.now() / 1000 });
    if (!audio) return;
    const t = audio.currentTime;
    for (const { osc, gain, end } of playingTones.splice(0)) {
      if (end <= t) continue;
      gain.gain.cancelScheduledValues(t);
      gain.gain.setValueAtTime(gain.gain.value, t);
      gain.gain.linearRampToValueAtTime(0, t + RAMP);
      osc.stop(t + RAMP);
    }
  }

  function showMuted(m) {
    muted = m;
    if (master) master.gain.value = m ? 0 : 1;
    $('sound').textContent = m ? 'Звук · Sound: выкл/off' : 'Звук · Sound: вкл/on';
  }

  // ---- the page's controls

  function fullscreen() {
    const s = $('screen');
    if (document.fullscreenElement) document.exitFullscreen();
    else if (s.requestFullscreen) s.requestFullscreen().catch(() => {});
    display.focus();
  }

  function download(name, blob) {
    const a = document.createElement('a');
    a.href = URL.createObjectURL(blob);
    a.download = name;
    document.body.appendChild(a);
    a.click();
    a.remove();
    setTimeout(() => URL.revokeObjectURL(a.href), 10000);
  }

  // As Ctrl+F5 in the window: the picture at 1280x960, nearest pixel.
  let shots = 0;
  function screenshot() {
    const big = document.createElement('canvas');
    big.width = 1280;
    big.height = 960;
    const c = big.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.drawImage(frameCanvas, 0, 0, 1280, 960);
    const name = program + '-' + String(++shots).padStart(3, '0') + '.png';
    // Encoded at once: the browser encodes toBlob's picture only when it is
    // idle, and a running search may leave it no idle time for seconds.
    const url = big.toDataURL('image/png');
    const bytes = atob(url.slice(url.indexOf(',') + 1));
    const data = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) data[i] = bytes.charCodeAt(i);
    download(name, new Blob([data], { type: 'image/png' }));
  }

  function showPace(beats) {
    $('pace').textContent = beats ? beats + ' кадр/с · frames/s' : 'без ограничения · unthrottled';
  }

  // ---- pause and recording: what the window's title says, here beside the pace
  // and in the page's title.
  let paused = false;
  function showState() {
    const words = [];
    if (paused) words.push('пауза / paused');
    if (recorder) words.push('● rec');
    $('state').textContent = words.join(' ');
    document.title = [program, ...words].join(' ');
    $('pause').textContent = paused ? 'Дальше · Go on' : 'Пауза · Pause';
    $('record').textContent = recorder ? 'Стоп · Stop ●' : 'Запись · Record';
  }
  function showPaused(p) {
    paused = p;
    showState();
  }

  // As Ctrl+F7 in the window, but through the browser's MediaRecorder: the
  // frame canvas as the viewer saw it, with the sound, as a WebM download
  // (minsurf-001.webm, ...).
  let recorder = null, recordTap = null, recordings = 0;
  function toggleRecording() {
    if (recorder) {
      recorder.stop();
      return;
    }
    if (!window.MediaRecorder || !frameCanvas.captureStream) {
      reports.push('no MediaRecorder: cannot record');
      return;
    }
    const stream = frameCanvas.captureStream(60);
    startAudio();
    if (audio && typeof audio.createMediaStreamDestination === 'function') {
      if (!recordTap) {
        recordTap = audio.createMediaStreamDestination();
        master.connect(recordTap);
      }
      for (const track of recordTap.stream.getAudioTracks()) stream.addTrack(track);
    }
    const types = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm'];
    const type = types.find((t) => MediaRecorder.isTypeSupported(t));
    const chunks = [];
    const r = new MediaRecorder(stream, type ? { mimeType: type } : undefined);
    r.ondataavailable = (e) => { if (e.data && e.data.size) chunks.push(e.data); };
    r.onstop = () => {
      recorder = null;
      for (const track of stream.getVideoTracks()) track.stop();
      const name = program + '-' + String(++recordings).padStart(3, '0') + '.webm';
      download(name, new Blob(chunks, { type: 'video/webm' }));
      showState();
    };
    recorder = r;
    r.start(1000);
    showState();
  }

  const buttons = {
    fullscreen: () => fullscreen(),
    shot: () => screenshot(),
    sound: () => keyQueue.push(COMMAND | MUTE),
    slower: () => keyQueue.push(COMMAND | SLOWER),
    faster: () => keyQueue.push(COMMAND | FASTER),
    pause: () => keyQueue.push(COMMAND | (paused ? RESUME : PAUSE)),
    record: () => toggleRecording(),
    restart: () => location.reload(),
  };
  for (const [id, act] of Object.entries(buttons))
    $(id).addEventListener('click', () => { startAudio(); act(); display.focus(); });

  // Files the program wrote (the picture file of build/plot, raster PNGs) as
  // downloads, a picture-description file also as SVG.
  const offered = new Map();
  function offerFiles() {
    if (typeof FS === 'undefined') return;
    let names;
    try { names = FS.readdir(FS.cwd()); } catch (err) { return; }
    for (const name of names) {
      let st;
      try { st = FS.stat(name); } catch (err) { continue; }
      if (!FS.isFile(st.mode) || name === 'end.png') continue;
      const stamp = st.mtime.getTime() + ':' + st.size;
      if (offered.get(name) === stamp) continue;
      offered.set(name, stamp);
      let link = document.getElementById('file-' + name);
      if (!link) {
        link = document.createElement('a');
        link.id = 'file-' + name;
        link.href = '#';
        link.textContent = name;
        link.addEventListener('click', (e) => {
          e.preventDefault();
          download(name, new Blob([FS.readFile(name)]));
        });
        $('files').appendChild(link);
        if (/\.gi$/i.test(name)) {
          const svg = document.createElement('a');
          svg.href = '#';
          svg.textContent = name.replace(/\.gi$/i, '.svg');
          svg.addEventListener('click', (e) => { e.preventDefault(); toSvg(name); });
          $('files').appendChild(svg);
        }
      }
    }
  }
  setInterval(offerFiles, 1000);

  // The SVG text of a picture-description file, by gi2svg compiled for the page.
  let converter = null;
  function svgOf(name) {
    const bytes = FS.readFile(name);
    if (!converter) {
      converter = new Promise((resolve, reject) => {
        const s = document.createElement('script');
        s.src = 'gi2svg.js';
        s.onload = resolve;
        s.onerror = reject;
        document.head.appendChild(s);
      });
    }
    return converter.then(() => gi2svgModule({ print: () => {}, printErr: () => {} })).then((m) => {
      m.FS.writeFile('in.gi', bytes);
      const status = m.callMain(['in.gi', 'out.svg']);
      if (status) throw new Error('gi2svg: status ' + status);
      return m.FS.readFile('out.svg', { encoding: 'utf8' });
    });
  }
  function toSvg(name) {
    svgOf(name).then((text) => download(name.replace(/\.gi$/i, '.svg'), new Blob([text], { type: 'image/svg+xml' })));
  }

  // ---- the end of the program

  const reports = [];
  function programEnded(status) {
    if (ended) return;
    ended = true;
    page.endedAt = performance.now();
    putFrame();  // the last frame, handed over by the program's end
    offerFiles();
    const last = reports.length ? reports[reports.length - 1] + ' · ' : '';
    $('endtext').textContent = last + 'Программа завершилась · The program has ended:';
    $('status').textContent = 'status ' + status;
    $('end').hidden = false;
    $('restart').focus();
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
    frame(bytes, w, h) {
      if (!image || image.width !== w || image.height !== h) image = new ImageData(w, h);
      image.data.set(bytes);
      if (!framePending) {
        framePending = true;
        requestAnimationFrame(putFrame);
      }
      if (!page.firstFrame) page.firstFrame = performance.now();
    },
    nextkey: () => (keyQueue.length ? keyQueue.shift() : -1),
    pace: showPace,
    muted: showMuted,
    paused: showPaused,
    yield(ms, wake) {
      if (ms > 0) {
        if (!page.firstWait) page.firstWait = performance.now();
        setTimeout(() => resume(wake), ms);
      } else {
        wakes.push(wake);
        channel.port2.postMessage(0);
      }
    },
    tone,
    hush() { if (master) master.gain.value = 0; },
    cancel: cancelTones,
    audioLog,
    // Times on the page's clock (ms from the start of loading): the program
    // started, its first frame, its first wait for a key, its end.
    startedAt: 0,
    firstFrame: 0,
    firstWait: 0,
    endedAt: 0,
  };

  window.Module = {
    page,
    preRun: [() => {
      page.startedAt = performance.now();
      if (script !== null) {
        ENV.TOLM_KEYS = script;
        ENV.TOLM_VIDEO = 'none';
      }
      if (params.has('fps')) ENV.TOLM_FPS = params.get('fps');
      if (params.has('adapter')) ENV.TOLM_ADAPTER = params.get('adapter');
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
    press, page, svgOf,
    ended: () => ended,
    audioState: () => (audio ? audio.state : 'none'),
    files: () => { offerFiles(); return [...offered.keys()]; },
    recording: () => recorder !== null,
    // The on-screen pause key (web/touch.js): Pause, and while halted a step,
    // as the frame advance of an emulator (a finger has no Space key).
    pauseKey: () => { startAudio(); keyQueue.push(COMMAND | (paused ? STEP : PAUSE)); },
    recordingTracks: () => (recorder ? { video: recorder.stream.getVideoTracks().length,
      audio: recorder.stream.getAudioTracks().length } : null),
  };

  if (script !== null) hideNotice();
  showPace(0);
  showState();
  document.title = program;
  display.focus();
  // What cannot run says so where the picture would be.
  function cannotRun(why) {
    $('endtext').textContent = why;
    $('end').hidden = false;
  }
  window.Module.onAbort = (what) => cannotRun('Программа прервана · The program was aborted: ' + what);
  const s = document.createElement('script');
  s.src = program + '.js';
  s.onerror = () => cannotRun('Не загружается · Cannot load ' + s.src +
    (location.protocol === 'file:' ? ' (serve the folder over http, e.g. ./run --web)' : ''));
  document.body.appendChild(s);
})();
