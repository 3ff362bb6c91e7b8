#!/usr/bin/env bash
# The page opened from the disk, served with part of the program missing, or
# asked for a program it does not know: each says so in the page (how to serve
# it, what is missing, a refusal with status 4), never a black page. The copies
# hold only the files the build lists as the page's, so the list is tried too.
set -uo pipefail
build=$(cd "$1" && pwd)
src=$(cd "$2" && pwd)
source "$src/tests/web/common.sh"
for copy in whole nojs nowasm; do
  mkdir -p "$dir/$copy"
  while IFS= read -r f; do cp "$web/$f" "$dir/$copy/"; done <"$web/page-files.txt"
done
cp "$web/minsurf.js" "$web/minsurf.wasm" "$dir/whole/"
cp "$web/minsurf.wasm" "$dir/nojs/"
cp "$web/minsurf.js" "$dir/nowasm/"
node "$src/tests/web/openings.js" "$web" "$dir"
