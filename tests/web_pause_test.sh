#!/usr/bin/env bash
# Pause, step and record in the web page (tests/web/pause.js).
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
# The title screen waiting for its first key, as the native program shows it:
# the page's keys are typed only once it shows that.
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_SHOTS=. TOLM_KEYS='{shot title}{esc}{enter}' "$build/minsurf" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "native run to the title: status $status"; exit 1; }
node "$src/tests/web/pause.js" "$web" "$dir/title.png"
