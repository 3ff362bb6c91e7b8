// The page around the web edition, in scripts by concern, loaded in order by
// index.html as plain scripts (they work from any folder a browser opens),
// after page-language.js (the page's language, window.minsurfLanguage) and
// touch.js (the keys a finger presses):
//   page-display.js    the frames the program hands over, painted sharp at any size
//   page-keys.js       keyboard events as the program's key texts, the key queue
//   page-sound.js      the sound queue played with Web Audio
//   page-controls.js   the buttons, the pace, pause and the recording's state
//   page-speech.js     what a screen reader hears: the live region
//   page-downloads.js  the screenshot, recordings, the files the program wrote, SVG
//   page-install.js    the service worker (offline after one visit), the install button
//   page.js            the program's side: its start, its waits and its end
// They share one object, window.minsurfPage; this first one makes it.
'use strict';
(function () {
  const P = window.minsurfPage = {};
  P.params = new URLSearchParams(location.search);
  P.script = P.params.get('keys');
  P.$ = (id) => document.getElementById(id);
  P.ended = false;
  const frameCanvas = P.frameCanvas = P.$('frame'), display = P.display = P.$('display');
  const frameContext = frameCanvas.getContext('2d');
  const displayContext = display.getContext('2d');

  // ---- frames: the newest one is shown at the next animation frame (at most
  // once a frame). The program hands over where its frame lies in its memory
  // (w x h pixels, the bytes R, G, B, 255 each), rendered there in place; it
  // writes it again only when it next runs, so the animation frame, which comes
  // while it waits, reads it from there without a copy of its own.
  // Where the display canvas holds the frame at its own size the frame is put
  // there alone; the frame canvas (the screenshots', the recordings', the
  // scaled picture's source, the tests') gets it when something reads it: its
  // own reading methods, P.frameNow(), every frame while a recording takes it
  // from there, or once the page is idle. So a running search puts each frame
  // once.
  let image = null, framePending = false, frameAt = 0, frameW = 0, frameH = 0;
  let frameStale = false;  // the frame canvas lags the newest frame

  // The newest frame as image data over the program's memory (its place, its
  // size or the memory itself may have changed since the last).
  function newestImage() {
    if (frameW) {
      const memory = window.Module.HEAPU8.buffer;
      if (!image || image.data.buffer !== memory || image.data.byteOffset !== frameAt ||
          image.width !== frameW || image.height !== frameH)
        image = new ImageData(new Uint8ClampedArray(memory, frameAt, frameW * frameH * 4), frameW, frameH);
    }
    return image;
  }

  function sizeFrame() {
    if (frameCanvas.width !== image.width || frameCanvas.height !== image.height) {
      frameCanvas.width = image.width;
      frameCanvas.height = image.height;
      frameStale = true;
    }
  }

  function fillFrame() {
    if (!frameStale || !newestImage()) return;
    frameStale = false;
    sizeFrame();
    frameContext.putImageData(image, 0, 0);
  }
  P.frameNow = () => {
    fillFrame();
    return frameCanvas;
  };
  for (const name of ['toDataURL', 'toBlob', 'getContext', 'captureStream']) {
    const own = frameCanvas[name];
    if (typeof own === 'function') frameCanvas[name] = function (...args) {
      fillFrame();
      return own.apply(this, args);
    };
  }
  const idle = window.requestIdleCallback || ((f) => setTimeout(f, 50));
  let idleAsked = false;

  function putFrame() {
    framePending = false;
    if (!newestImage()) return;
    frameStale = true;
    sizeFrame();
    if (!paint(true) || (P.recording && P.recording())) fillFrame();
    if (frameStale && !idleAsked) {
      idleAsked = true;
      idle(() => { idleAsked = false; fillFrame(); });
    }
  }
  P.putFrame = putFrame;

  // A frame of w x h RGBA bytes from the program, at that place of its memory.
  P.frame = (at, w, h) => {
    frameAt = at;
    frameW = w;
    frameH = h;
    if (!framePending) {
      framePending = true;
      requestAnimationFrame(putFrame);
    }
  };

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
  // A 4:3 frame shown at its own size or reduced to no less than half of it
  // needs neither: the display canvas then holds the frame itself, and the
  // browser scales it as it composes the page (object-fit in page.css), by a
  // bilinear reduction that keeps a share of every pixel at such a size, and
  // no picture is drawn again at each frame.
  const sharpCanvas = document.createElement('canvas');
  const sharpContext = sharpCanvas.getContext('2d');

  // fresh: image is the newest frame, not yet shown. True: the display canvas
  // holds the frame itself, put there from the image when fresh (the frame
  // canvas may then lag it).
  function paint(fresh) {
    const ratio = window.devicePixelRatio || 1;
    const ow = Math.max(1, Math.round(display.clientWidth * ratio));
    const oh = Math.max(1, Math.round(display.clientHeight * ratio));
    const [x, y, w, h] = pictureRect(ow, oh);
    const fw = frameCanvas.width, fh = frameCanvas.height;
    // Before the first frame too (black, at the frame canvas's first size), so
    // that the first frame finds the display's canvas made at its size.
    if (fw * 3 === fh * 4 && w <= fw && h <= fh && 2 * w > fw && 2 * h > fh) {
      if (display.width !== fw || display.height !== fh) {
        display.width = fw;
        display.height = fh;
      }
      if (!image) {
        displayContext.fillStyle = '#000';
        displayContext.fillRect(0, 0, fw, fh);
        return true;
      }
      if (fresh === true) {
        displayContext.putImageData(image, 0, 0);
      } else {
        fillFrame();
        displayContext.imageSmoothingEnabled = false;
        displayContext.drawImage(frameCanvas, 0, 0);
      }
      drawMarks(0, 0, fw, fh);
      return true;
    }
    fillFrame();
    if (display.width !== ow || display.height !== oh) {
      display.width = ow;
      display.height = oh;
    }
    displayContext.fillStyle = '#000';
    displayContext.fillRect(0, 0, ow, oh);
    if (!image) return;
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
    drawMarks(x, y, w, h);
  }
  P.paint = () => paint(false);
  new ResizeObserver(() => paint(false)).observe(display);

  // The marks of the halted and the recording PC (P.marks, web/page-controls.js)
  // over the picture in the display canvas only, as the window draws them: in
  // the top right-hand corner, black squares a sixteenth of the picture's
  // height (12 pixels at least), a third of a side apart and from the edges;
  // the halt's two white bars in the corner, the recording's red disk beside
  // it. The frame canvas, and so the screenshots and recordings, never has them.
  function drawMarks(x, y, w, h) {
    const marks = P.marks ? P.marks() : {};
    if (!marks.halted && !marks.recording) return;
    const side = Math.max(12, Math.floor(h / 16)), gap = Math.floor(side / 3);
    const top = y + gap, right = x + w - gap;
    const c = displayContext;
    if (marks.halted) {
      const left = right - side, bar = Math.floor(side / 5), fifth = Math.floor(side / 5);
      c.fillStyle = '#000';
      c.fillRect(left, top, side, side);
      c.fillStyle = '#fff';
      c.fillRect(left + bar, top + fifth, bar, side - 2 * fifth);
      c.fillRect(left + side - 2 * bar, top + fifth, bar, side - 2 * fifth);
    }
    if (marks.recording) {
      const left = right - 2 * side - gap;
      c.fillStyle = '#000';
      c.fillRect(left, top, side, side);
      // Row by row, as the window draws it: no smoothed edge of another colour.
      c.fillStyle = '#f00';
      const centre = side / 2, radius = side * 0.3;
      for (let row = 0; row < side; ++row) {
        const dy = row + 0.5 - centre;
        if (dy * dy > radius * radius) continue;
        const half = Math.sqrt(radius * radius - dy * dy);
        const x0 = Math.round(centre - half), x1 = Math.round(centre + half);
        c.fillRect(left + x0, top + row, x1 - x0, 1);
      }
    }
  }
})();
