// A web-edition program under node, as headless: node node.js PROGRAM.js [ARGS...]
// The TOLM_* settings of the environment reach the program; the page's side
// (Module.page) shows nothing and takes no keys. Exits with the program's status.
'use strict';
const fs = require('fs');
const path = require('path');
const vm = require('vm');

const [file, ...args] = process.argv.slice(2);
const js = path.resolve(file);
const page = {
  program: path.basename(js, '.js'),
  frame() {}, nextkey: () => -1, pace() {}, muted() {}, paused() {}, tone() {}, hush() {}, cancel() {}, say() {},
  yield(ms, wake) {
    const go = () => { try { wake(); } catch (e) { if (!(e && e.name === 'ExitStatus')) throw e; } };
    if (ms > 0) setTimeout(go, ms); else setImmediate(go);
  },
};
global.Module = {
  page,
  arguments: args,
  // This loader would fetch() a file path under node 20: hand it the bytes.
  wasmBinary: fs.readFileSync(js.replace(/\.js$/, '.wasm')),
  preRun: [() => {
    for (const [k, v] of Object.entries(process.env)) if (k.startsWith('TOLM_')) ENV[k] = v;
    ENV.TOLM_VIDEO = 'none';
  }],
  quit: (status, toThrow) => {
    if (!(global.Asyncify && global.Asyncify.currData)) process.exit(status);
    throw toThrow;
  },
};
global.require = require;
global.__dirname = path.dirname(js);
global.__filename = js;
vm.runInThisContext(fs.readFileSync(js, 'utf8'), { filename: js });
