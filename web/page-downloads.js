// What the page offers as downloads: the screenshot, recordings of the screen
// with its sound, the files the program wrote (the picture file of plot, raster
// PNGs), and a picture-description file also as SVG.
'use strict';
(function (P) {
  const $ = P.$;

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
  P.screenshot = () => {
    const big = document.createElement('canvas');
    big.width = 1280;
    big.height = 960;
    const c = big.getContext('2d');
    c.imageSmoothingEnabled = false;
    c.drawImage(P.frameNow(), 0, 0, 1280, 960);
    const name = P.program + '-' + String(++shots).padStart(3, '0') + '.png';
    // Encoded at once: the browser encodes toBlob's picture only when it is
    // idle, and a running search may leave it no idle time for seconds.
    const url = big.toDataURL('image/png');
    const bytes = atob(url.slice(url.indexOf(',') + 1));
    const data = new Uint8Array(bytes.length);
    for (let i = 0; i < bytes.length; ++i) data[i] = bytes.charCodeAt(i);
    download(name, new Blob([data], { type: 'image/png' }));
  };

  // As Ctrl+F7 in the window, but through the browser's MediaRecorder: the
  // frame canvas as the viewer saw it, with the sound, as a WebM download
  // (minsurf-001.webm, ...).
  let recorder = null, recordings = 0;
  P.recording = () => recorder !== null;
  P.recordingTracks = () => (recorder ? { video: recorder.stream.getVideoTracks().length,
    audio: recorder.stream.getAudioTracks().length } : null);
  P.toggleRecording = () => {
    if (recorder) {
      recorder.stop();
      return;
    }
    if (!window.MediaRecorder || !P.frameCanvas.captureStream) {
      P.reports.push('no MediaRecorder: cannot record');
      return;
    }
    const stream = P.frameCanvas.captureStream(60);
    P.startAudio();
    for (const track of P.soundTracks()) stream.addTrack(track);
    const types = ['video/webm;codecs=vp9,opus', 'video/webm;codecs=vp8,opus', 'video/webm'];
    const type = types.find((t) => MediaRecorder.isTypeSupported(t));
    const chunks = [];
    const r = new MediaRecorder(stream, type ? { mimeType: type } : undefined);
    r.ondataavailable = (e) => { if (e.data && e.data.size) chunks.push(e.data); };
    r.onstop = () => {
      recorder = null;
      for (const track of stream.getVideoTracks()) track.stop();
      const name = P.program + '-' + String(++recordings).padStart(3, '0') + '.webm';
      download(name, new Blob(chunks, { type: 'video/webm' }));
      P.showState();
    };
    recorder = r;
    r.start(1000);
    P.showState();
  };

  // Files the program wrote, each offered once more whenever it changes.
  const offered = new Map();
  P.offerFiles = () => {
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
  };
  P.offeredFiles = () => { P.offerFiles(); return [...offered.keys()]; };
  setInterval(P.offerFiles, 1000);

  // The SVG text of a picture-description file, by gi2svg compiled for the page.
  let converter = null;
  P.svgOf = (name) => {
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
  };
  function toSvg(name) {
    P.svgOf(name).then((text) => download(name.replace(/\.gi$/i, '.svg'), new Blob([text], { type: 'image/svg+xml' })));
  }
})(window.minsurfPage);
