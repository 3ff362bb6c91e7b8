#!/usr/bin/env bash
# A link that types and then hands over (?type=SCRIPT, tests/web/type.js): the
# fields filled as the native program fills them, then the page's own keyboard
# and touch keys go on, and the session ends as the native one with the same keys.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
typed='{esc}10{enter}1.2{enter}1{enter}'
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_SHOTS=. \
  TOLM_KEYS="{wait}$typed{shot typed}{enter}{shot choice}{enter}{shot result}{esc}" "$build/minsurf" >/dev/null 2>&1) ||
  status=$?
[ "$status" -eq 0 ] || { echo "native session: status $status"; exit 1; }
node "$src/tests/web/type.js" "$web" "$dir" "$typed"
