// The study in a worker of its own (web/page-lesson.js starts it): the
// study's program compiled for the page (minsurf-study.js, .wasm) runs with
// the arguments it is sent, in a fresh instance each time (its search keeps
// its state in globals), and hands back its status, its messages and the
// files it wrote. Message in: {id, args}; out: {id, status, out, err, files
// {name: bytes}, ms} (ms: the run of the study itself).
'use strict';
importScripts('minsurf-study.js');

const FOLDER = '/lesson';
let compiled = null;  // the WebAssembly compiled once, instantiated per run
function wasm() {
  if (!compiled) {
    compiled = fetch('minsurf-study.wasm').then((r) => {
      if (!r.ok) throw new Error('minsurf-study.wasm: ' + r.status + ' ' + r.statusText);
      return r.arrayBuffer();
    }).then((bytes) => WebAssembly.compile(bytes));
    compiled.catch(() => { compiled = null; });
  }
  return compiled;
}

onmessage = async (e) => {
  const { id, args } = e.data;
  const out = [], err = [];
  try {
    const module = await wasm();
    const study = await studyModule({
      print: (t) => out.push(t),
      printErr: (t) => err.push(t),
      instantiateWasm(imports, receive) {
        WebAssembly.instantiate(module, imports).then((instance) => receive(instance, module));
        return {};
      },
    });
    const begun = performance.now();
    const status = study.callMain([...args, '--out', FOLDER]);
    const ms = performance.now() - begun;
    const files = {}, moved = [];
    let names = [];
    try { names = study.FS.readdir(FOLDER); } catch (x) { /* refused before the folder was made */ }
    for (const name of names) {
      if (name.startsWith('.')) continue;
      const bytes = study.FS.readFile(FOLDER + '/' + name);
      files[name] = bytes;
      moved.push(bytes.buffer);
    }
    postMessage({ id, status, out: out.join('\n'), err: err.join('\n'), files, ms }, moved);
  } catch (x) {
    postMessage({ id, status: -1, out: out.join('\n'), err: err.concat(String(x && x.message || x)).join('\n'), files: {}, ms: 0 });
  }
};
