#!/usr/bin/env bash
# ./run --web builds the page and serves it on 127.0.0.1 at the address it
# prints; two may run at once, each on a port of its own; every file with its type.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
pids=()
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null; done
  rm -rf "$dir"
}
trap cleanup EXIT

for n in 1 2; do
  MINSURF_WEB_BUILD="$web" "$src/run" --web >"$dir/run$n.out" 2>&1 &
  pids+=($!)
done
address() { grep -o 'http://127\.0\.0\.1:[0-9]*/' "$dir/run$1.out" | head -n1; }
for n in 1 2; do
  for _ in $(seq 600); do [ -n "$(address $n)" ] && break; sleep 0.1; done
  [ -n "$(address $n)" ] || { echo "FAIL: ./run --web printed no address:"; cat "$dir/run$n.out"; exit 1; }
done
a1=$(address 1) a2=$(address 2)
[ "$a1" != "$a2" ] || { echo "FAIL: both on $a1"; exit 1; }
fetch() { python3 -c 'import sys, urllib.request; sys.stdout.buffer.write(urllib.request.urlopen(sys.argv[1], timeout=10).read())' "$1"; }
for a in "$a1" "$a2"; do
  for _ in $(seq 100); do fetch "$a" >/dev/null 2>&1 && break; sleep 0.1; done
  fetch "$a" | grep -q '<script src="page.js">' || { echo "FAIL: $a does not serve the page"; exit 1; }
  cmp <(fetch "${a}minsurf.wasm") "$web/minsurf.wasm" || { echo "FAIL: $a serves another minsurf.wasm"; exit 1; }
done
# Each kind of file the site lists with the type the browser needs of it (the
# browser refuses a worker of another type; the WebAssembly loads faster so).
typeof() { python3 -c 'import sys, urllib.request; print(urllib.request.urlopen(sys.argv[1], timeout=10).headers.get("Content-Type", ""))' "$1"; }
while read -r file want; do
  grep -qx "$file" "$web/site-files.txt" || { echo "FAIL: site-files.txt lists no $file"; exit 1; }
  got=$(typeof "$a1$file")
  [[ "$got" == "$want"* ]] || { echo "FAIL: $file served as \"$got\", not $want"; exit 1; }
done <<'TYPES'
index.html text/html
page.css text/css
sw.js text/javascript
minsurf.wasm application/wasm
manifest.webmanifest application/manifest+json
minsurf-192.png image/png
TYPES
echo "ok: ./run --web serves the page at $a1 and $a2"
