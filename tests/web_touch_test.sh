#!/usr/bin/env bash
# The web page on emulated phones and tablets: the keys a finger presses, upright
# and sideways; a whole session by taps ends with the native headless last frame
# and status of the same keys (tests/web/touch.js says what else is checked).
# With a third argument the two small screenshots of the layout go to that
# folder (docs/ keeps them).
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
docs=${3:-}
[ -n "$docs" ] && docs=$(cd "$docs" && pwd)
source "$src/tests/web/common.sh"
# The keys of the session in tests/web/touch.js.
keys='{wait}{esc}733{bs}{bs}5{left}{left}{del}{right}{enter}{esc}1.5E-1{enter}{esc}2{enter}{f10}{enter}{right}{enter}{shot result}{esc}'
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_SHOTS=. TOLM_KEYS="$keys" "$build/minsurf" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "native run of the keys: status $status"; exit 1; }
echo "status $status" >"$dir/status"
node "$src/tests/web/touch.js" "$web" "$dir" "$dir" $docs
status=$?
[ "$status" -eq 0 ] || exit "$status"
same=$(node "$src/tests/web/pngpixels.js" "$dir/end.png" "$dir/tapped-end.png") ||
  { echo "FAIL: the last frame of the session by taps: $same"; exit 1; }
echo "ok: the last frame as the native end.png"
