// The texts the program draws, as its text log has them (TOLM_TEXTLOG): the
// log goes to a device of the page's file system whose every line reaches the
// page at once, as x, y, operation, colour and the text. The page's parts
// that follow the program listen with P.onText(fn(x, y, operation, colour, text),
// places): fn hears the texts drawn at those places, [x, y] pairs (x null: any
// x on row y), or every text without them. The program writes only the texts
// at places someone follows (P.textPlaces, asked once as it starts): a search
// draws two texts at every drawn state, which no one here reads.
// Loaded before page.js, which starts the log with the program (P.beforeStart).
'use strict';
(function (P) {
  const listeners = [];
  P.onText = (fn, places = null) => listeners.push({
    fn, places,
    wants: places ? (x, y) => places.some(([px, py]) => py === y && (px === null || px === x)) : () => true,
  });
  // Every place a listener follows; null when one follows every text.
  P.textPlaces = () => listeners.some((l) => !l.places) ? null : [].concat(...listeners.map((l) => l.places));
  const decoder = new TextDecoder();
  const TAB = 9, NL = 10;
  // A field of digits (a minus before them) from..to as a number, NaN else.
  function number(b, from, to) {
    let i = from, sign = 1, v = 0;
    if (b[i] === 45) { sign = -1; ++i; }
    if (i >= to) return NaN;
    for (; i < to; ++i) {
      const d = b[i] - 48;
      if (d < 0 || d > 9) return Number(decoder.decode(b.subarray(from, to)));
      v = v * 10 + d;
    }
    return sign * v;
  }
  // One line (without its end), from..to of b: x, y, operation, colour, the text.
  function line(b, from, to) {
    const t1 = b.indexOf(TAB, from);
    if (t1 < 0 || t1 >= to) return;
    const t2 = b.indexOf(TAB, t1 + 1);
    if (t2 < 0 || t2 >= to) return;
    const t3 = b.indexOf(TAB, t2 + 1);
    if (t3 < 0 || t3 >= to) return;
    const t4 = b.indexOf(TAB, t3 + 1);
    if (t4 < 0 || t4 >= to) return;
    const x = number(b, from, t1), y = number(b, t1 + 1, t2);
    let text = null, op = 0, colour = 0;
    for (const l of listeners) {
      if (!l.wants(x, y)) continue;
      if (text === null) {
        op = number(b, t2 + 1, t3);
        colour = number(b, t3 + 1, t4);
        text = decoder.decode(b.subarray(t4 + 1, to));
      }
      l.fn(x, y, op, colour, text);
    }
  }
  let rest = null;  // the start of a line not yet ended
  function take(bytes) {
    if (rest) {
      const joined = new Uint8Array(rest.length + bytes.length);
      joined.set(rest);
      joined.set(bytes, rest.length);
      bytes = joined;
      rest = null;
    }
    let start = 0;
    for (let nl; (nl = bytes.indexOf(NL, start)) >= 0; start = nl + 1) line(bytes, start, nl);
    if (start < bytes.length) rest = bytes.slice(start);
  }
  (P.beforeStart = P.beforeStart || []).push(() => {
    if (!listeners.length) return;  // no one follows this program's texts
    const device = FS.makedev(64, 1);
    FS.registerDevice(device, {
      open() {},
      close() {},
      read() { return 0; },
      write(stream, buffer, offset, length) {
        take(new Uint8Array(buffer.buffer, buffer.byteOffset + offset, length));
        return length;
      },
    });
    FS.mkdev('/dev/texts', device);
    ENV.TOLM_TEXTLOG = '/dev/texts';
  });
})(window.minsurfPage);
