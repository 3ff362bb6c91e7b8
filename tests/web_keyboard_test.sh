#!/usr/bin/env bash
# Real keyboard events in the web page: typing into the fields (a Cyrillic letter,
# Backspace), F5 that must not reload, the bell through Web Audio, and the keys
# the page keeps from the browser. The pictures on the way are the native
# headless shots of the same keys.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
keys='{wait}{esc}2ж{shot a}{bs}{f5}{shot b}{enter}{esc}1{enter}{esc}1{enter}{enter}{enter}{shot result}{esc}'
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_SHOTS=. TOLM_KEYS="$keys" "$build/minsurf" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "native run of the keys: status $status"; exit 1; }
node "$src/tests/web/keyboard.js" "$web" "$dir" "$dir"
status=$?
[ "$status" -eq 0 ] || exit "$status"
# The end by Esc leaves the last frame in the first canvas, as the native end.png.
same=$(node "$src/tests/web/pngpixels.js" "$dir/end.png" "$dir/typed-end.png") ||
  { echo "FAIL: the last frame of the typed session: $same"; exit 1; }
echo "ok: the last frame as the native end.png"
