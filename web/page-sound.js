// The page's sound: tones at the times the program gives (device/sound/audio_web.cpp),
// on the page's clock (performance.now); Web Audio starts at the first key or click.
'use strict';
(function (P) {
  const $ = P.$;
  const LEVEL = 0.18, RAMP = 0.003, SOFTNESS = 3, LATENCY = 0.05;
  let audio = null, wave = null, master = null, offset = null, muted = false, recordTap = null;
  const audioLog = P.audioLog = [];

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
  P.hideNotice = () => { $('notice').style.visibility = 'hidden'; };

  P.startAudio = () => {
    if (P.script) return;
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
    P.hideNotice();
  };

  P.audioState = () => (audio ? audio.state : 'none');

  // The sound's tracks for a recording (none without Web Audio's stream).
  P.soundTracks = () => {
    if (!(audio && typeof audio.createMediaStreamDestination === 'function')) return [];
    if (!recordTap) {
      recordTap = audio.createMediaStreamDestination();
      master.connect(recordTap);
    }
    return recordTap.stream.getAudioTracks();
  };

  P.tone = (freq, start, seconds) => {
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
  };

  // The PC halted: every tone handed on stops at once (with a short fall, no
  // click); the program hands on again what was left of them when it goes on.
  const playingTones = [];
  P.cancelTones = () => {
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
  };

  P.hush = () => { if (master) master.gain.value = 0; };

  P.showMuted = (m) => {
    muted = m;
    if (master) master.gain.value = m ? 0 : 1;
    const say = window.minsurfLanguage.say;
    $('sound').textContent = m ? say('Звук · Sound: выкл/off', 'Sound: off') : say('Звук · Sound: вкл/on', 'Sound: on');
  };
})(window.minsurfPage);
