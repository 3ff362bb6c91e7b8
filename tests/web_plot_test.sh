#!/usr/bin/env bash
# The plot example in the web page, its picture-file mode: the file it writes into
# the page's file system is the native program's, byte for byte, and the page
# offers it and its SVG (made in the page) as the native gi2svg makes it.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
keys='{wait}2{wait}x'
status=0
(cd "$dir" && TEMP= TOLM_VIDEO=none TOLM_SHOTS="$dir" TOLM_KEYS="$keys" "$build/plot" >/dev/null 2>&1) || status=$?
[ -s "$dir/temp.gi" ] || { echo "the native plot wrote no temp.gi (status $status)"; exit 1; }
"$build/gi2svg" "$dir/temp.gi" "$dir/temp.svg"
node "$src/tests/web/plotfile.js" "$web" "$dir" "$keys" || exit 1
[ "$(cat "$dir/page.status")" = "status $status" ] ||
  { echo "FAIL: the page ended with \"$(cat "$dir/page.status")\", native status $status"; exit 1; }
cmp "$dir/temp.gi" "$dir/page.gi" || { echo "FAIL: the page's temp.gi differs from the native one"; exit 1; }
cmp "$dir/temp.svg" "$dir/page.svg" || { echo "FAIL: the page's SVG differs from the native gi2svg's"; exit 1; }
echo "ok: temp.gi and its SVG as the native ones (status $status)"
