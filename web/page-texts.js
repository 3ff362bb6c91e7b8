// The texts the program draws, as its text log has them (TOLM_TEXTLOG): the
// log goes to a device of the page's file system whose every line reaches the
// page at once, as x, y, operation, colour and the text. The page's parts
// that follow the program listen with P.onText(fn(x, y, operation, colour, text)).
// Loaded before page.js, which starts the log with the program (P.beforeStart).
'use strict';
(function (P) {
  const listeners = [];
  P.onText = (fn) => listeners.push(fn);
  const decoder = new TextDecoder();
  let rest = '';
  function take(bytes) {
    rest += decoder.decode(bytes, { stream: true });
    for (let nl; (nl = rest.indexOf('\n')) >= 0;) {
      const line = rest.slice(0, nl);
      rest = rest.slice(nl + 1);
      const f = line.split('\t');
      if (f.length < 5) continue;
      const text = f.slice(4).join('\t');
      for (const fn of listeners) fn(Number(f[0]), Number(f[1]), Number(f[2]), Number(f[3]), text);
    }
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
