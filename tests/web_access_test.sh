#!/usr/bin/env bash
# The web page for a screen reader and for the keyboard alone (tests/web/access.js
# says what is checked): a scripted session's minimum as heard is the native
# text log's.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
[ -d "$src/tests/web/node_modules/axe-core" ] || { echo "no axe-core (npm ci in tests/web): skipped"; exit 77; }
keys='{wait}{esc}10{enter}0.5{enter}1{enter}{enter}{right}{enter}{wait}{esc}'
status=0
(cd "$dir" && TOLM_VIDEO=none TOLM_TEXTLOG=log TOLM_KEYS="$keys" "$build/minsurf" >/dev/null 2>&1) || status=$?
[ "$status" -eq 0 ] || { echo "native run of the session: status $status"; exit 1; }
minimum=$(awk -F'\t' '$5 ~ /^Минимум pавен / { sub(/^Минимум pавен +/, "", $5); print $5 }' "$dir/log")
[ -n "$minimum" ] || { echo "no minimum in the native text log"; exit 1; }
echo "native minimum: $minimum"
node "$src/tests/web/access.js" "$web" "$minimum"
