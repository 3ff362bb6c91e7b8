#!/usr/bin/env bash
# The page's language (tests/web/language.js): Russian by default, English by
# its switch, kept over a reload, ?lang= over the stored choice; each page's
# session ends with the native headless last frame and status of the same keys
# in its language (TOLM_LANG), pixel for pixel.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
keys='{wait}{esc}2{enter}{esc}1{enter}{esc}1{enter} {enter}{enter}{wait}{esc}'
for lang in ru en; do
  mkdir -p "$dir/native-$lang"
  status=0
  (cd "$dir/native-$lang" && TOLM_LANG=$lang TOLM_VIDEO=none TOLM_SHOTS=. TOLM_KEYS="$keys" "$build/minsurf" >/dev/null 2>&1) ||
    status=$?
  echo "status $status" >"$dir/native-$lang/status"
done
failed=0
node "$src/tests/web/language.js" "$web" "$dir" "$keys" || failed=1
for run in ru:ru en-switched:en en-reloaded:en ru-asked:ru en-asked:en; do
  name=${run%%:*} lang=${run##*:}
  want=$(cat "$dir/native-$lang/status")
  pageasnative "$name" "$dir/native-$lang" "$want" || { failed=1; continue; }
  echo "ok $name ($want, the last frame of the native run in $lang)"
done
cmp -s "$dir/native-ru/end.png" "$dir/native-en/end.png" && { echo "FAIL: the two languages end alike"; failed=1; }
exit $failed
