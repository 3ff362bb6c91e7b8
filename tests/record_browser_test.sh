#!/usr/bin/env bash
# A recording as a browser shows it: the GIF of a whole search (its larger
# frames leave what did not change transparent) decoded by Chromium's own
# decoder frame by frame equals Pillow's composition of every frame, and its
# last frame is the program's end.png.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
/usr/bin/python3 -c 'import PIL' 2>/dev/null || { echo "no python3-pil: skipped"; exit 77; }
[ -x /usr/bin/chromium ] || [ -n "${CHROMIUM:-}" ] || { echo "no chromium: skipped"; exit 77; }
[ -d "$src/tests/web/node_modules/puppeteer-core" ] ||
  { echo "no puppeteer-core (npm ci in tests/web): skipped"; exit 77; }
export NODE_PATH="$src/tests/web/node_modules"
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
check="/usr/bin/python3 $src/tests/support/gifcheck.py"

status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_FPS=0 TOLM_RECORD=s.gif \
  TOLM_KEYS='{wait}{esc}20{enter}1{enter}1{enter}{enter} {enter}{wait}{esc}' \
  timeout 120 "$build/minsurf" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "FAIL: the recorded session ended with status $status"; exit 1; }
# The frames that leave pixels transparent: the case this test is for.
transparent=$($check "$dir/s.gif" transparent)
[ "$transparent" -gt 0 ] || { echo "FAIL: no frame of the recording is transparent anywhere"; exit 1; }

$check "$dir/s.gif" digests >"$dir/pillow" || { echo "FAIL: Pillow could not read the recording"; exit 1; }
node "$src/tests/web/gifframes.js" "$dir/s.gif" >"$dir/chromium" ||
  { echo "FAIL: Chromium could not decode the recording"; exit 1; }
frames=$(wc -l <"$dir/pillow")
if ! cmp -s "$dir/pillow" "$dir/chromium"; then
  first=$(diff <(cat -n "$dir/pillow") <(cat -n "$dir/chromium") | awk '/^[<>]/ {print $2; exit}')
  echo "FAIL: of $frames frames, Chromium shows frame $((first - 1)) (from 0) otherwise than Pillow composes it"
  echo "      ($(wc -l <"$dir/chromium") frames from Chromium)"
  exit 1
fi
$check "$dir/s.gif" same -1 "$dir/end.png" || { echo "FAIL: the last frame is not the end"; exit 1; }
echo "ok: $frames frames ($transparent with transparent pixels), Chromium's as Pillow's, the last as end.png"
